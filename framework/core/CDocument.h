// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "framework/core/CObject.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CArchive;
class CFile;

// The Qt-free half of a document: path, title, modified flag and the open, new and save steps.
class CDocument : public CObject {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;
    ~CDocument() override = default;

    virtual void Serialize(CArchive& ar);
    virtual bool IsModified();
    virtual void SetModifiedFlag(bool bModified = true);
    // Empties the document; the framework calls it before loading and before destruction.
    virtual void DeleteContents();
    // Default new-document step: empties the document, forgets its path, clears the flag.
    virtual bool OnNewDocument();
    // Opens path and loads it. On failure the framework's message is reported; when reading had
    // begun the document is left empty and ReadStartedOnFailedOpen() says so.
    virtual bool OnOpenDocument(const std::string& path);
    // Loads the document from bytes held in memory (an item taken out of a game's archive), with
    // the same steps and messages as OnOpenDocument, source naming them as the path does there;
    // the document keeps no file.
    virtual bool OnOpenDocumentData(std::vector<std::uint8_t> bytes, const std::string& source);
    // Writes the document to path through SafeFileWriter: a failed save leaves the old file as
    // it was, and an existing file keeps its permissions, owner, group and other names.
    virtual bool OnSaveDocument(const std::string& path);

    const std::string& GetPathName() const { return m_strPathName; }
    // Also forgets the save target: the document has a file of its own now.
    void SetPathName(const std::string& path);
    // The file Save writes without asking while the document has no file of its own (an item
    // taken from a game goes to the game's override folder); empty for none. New, a successful
    // open and SetPathName forget it.
    const std::string& GetSaveTarget() const { return m_strSaveTarget; }
    void SetSaveTarget(const std::string& path) { m_strSaveTarget = path; }
    // The file's name with its extension, or "Untitled" for a document without a file.
    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& title) { m_strTitle = title; }

    bool ReadStartedOnFailedOpen() const { return m_bReadStartedOnFailedOpen; }

    // One of the framework's file messages; for a failed save also the file and why.
    struct FileMessage {
        std::string text;   // "Failed to save document."
        std::string path;   // the file, when the message is about one
        std::string reason; // "no space left on device", or empty
        // The text, and the file with the reason on a second line where there is a reason.
        std::string Describe() const;
    };
    // Where the framework's file messages go; the GUI shows them in a message box.
    using ErrorReporter = std::function<void(const FileMessage& message)>;
    static void SetErrorReporter(ErrorReporter reporter);
    static void ReportError(const std::string& message);
    static void ReportError(const FileMessage& message);

    // True when the file's mode bits grant no one the right to write it (so also for root), or
    // when this user may not write it.
    static bool IsReadOnlyFile(const std::string& path);

private:
    // The steps OnOpenDocument and OnOpenDocumentData share once their bytes are at hand.
    bool LoadFrom(CFile& file, std::uint64_t length, const std::string& source);
    static void ReportFailedOpen(const std::string& source, const std::string& why);

    std::string m_strPathName;
    std::string m_strSaveTarget;
    std::string m_strTitle = "Untitled";
    bool m_bModified = false;
    bool m_bReadStartedOnFailedOpen = false;
};

// The framework's file messages.
inline constexpr const char* AFX_IDP_FAILED_TO_OPEN_DOC = "Failed to open document.";
inline constexpr const char* AFX_IDP_FAILED_TO_SAVE_DOC = "Failed to save document.";
inline constexpr const char* AFX_IDP_FAILED_TO_CREATE_DOC = "Failed to create empty document.";

#pragma once

#include "framework/core/CObject.h"

#include <functional>
#include <string>

class CArchive;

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
    // Writes the document to path through SafeFileWriter: a failed save leaves the old file as
    // it was, and an existing file keeps its permissions, owner, group and other names.
    virtual bool OnSaveDocument(const std::string& path);

    const std::string& GetPathName() const { return m_strPathName; }
    void SetPathName(const std::string& path);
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
    std::string m_strPathName;
    std::string m_strTitle = "Untitled";
    bool m_bModified = false;
    bool m_bReadStartedOnFailedOpen = false;
};

// The framework's file messages.
inline constexpr const char* AFX_IDP_FAILED_TO_OPEN_DOC = "Failed to open document.";
inline constexpr const char* AFX_IDP_FAILED_TO_SAVE_DOC = "Failed to save document.";
inline constexpr const char* AFX_IDP_FAILED_TO_CREATE_DOC = "Failed to create empty document.";

// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/BoundedJsonParser.h"

#include "record/ItemImport.h"
#include "record/JsonRelease.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {
using Json = ItemDump::Json;

// The SAX events of nlohmann's parser, built into a document by hand: its own DOM builder has no
// depth bound and its overflow errors do not say where they are.
// The library's document destructor may allocate; Parse releases a document left unfinished.
// NOLINTNEXTLINE(bugprone-exception-escape)
class BoundedBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    Json root;
    std::optional<ImportError> error;
    const BoundedJsonParser::ObjectHook* onObject = nullptr;

    bool null() { return Add(Json(nullptr)) != nullptr; }
    bool boolean(bool value) { return Add(Json(value)) != nullptr; }
    bool number_integer(number_integer_t value) { return Add(Json(value)) != nullptr; }
    bool number_unsigned(number_unsigned_t value) { return Add(Json(value)) != nullptr; }
    bool number_float(number_float_t value, const string_t& text)
    {
        // Written as an integer, but beyond what 64 bits hold: not a fraction to the user.
        if (text.find_first_of(".eE") == std::string::npos) {
            error.emplace(Pointer(), "integer out of range");
            return false;
        }
        return Add(Json(value)) != nullptr;
    }
    bool string(string_t& value) { return Add(Json(std::move(value))) != nullptr; }
    bool binary(binary_t& value) { return Add(Json::binary(std::move(value))) != nullptr; }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool key(string_t& name)
    {
        m_frames.back().key = std::move(name);
        return true;
    }
    bool end_object()
    {
        if (onObject != nullptr && *onObject)
            (*onObject)(PointerThrough(m_frames.size() - 1, true), *m_frames.back().value);
        return Close();
    }
    bool end_array() { return Close(); }

    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& e)
    {
        if (dynamic_cast<const nlohmann::detail::out_of_range*>(&e) != nullptr) {
            error.emplace(Pointer(),
                          "the number " + Abbreviated(token) + " is too large for any type");
            return false;
        }
        // Drop the library's "[json.exception.parse_error.101] " tag; keep where and why.
        std::string message = e.what();
        if (auto close = message.find("] ");
            message.rfind("[json.exception", 0) == 0 && close != std::string::npos)
            message.erase(0, close + 2);
        // The text last read may be a whole long key or value.
        if (const auto at = message.rfind(token); !token.empty() && at != std::string::npos)
            message.replace(at, token.size(), Abbreviated(token));
        error.emplace("", "not valid JSON: " + message);
        return false;
    }

private:
    // An open object or array: where it is in the document, and for an object the key of the
    // value being read.
    struct Frame {
        Json* value;
        std::string key;
    };

    // The pointer of the value being read now.
    std::string Pointer() const { return PointerThrough(m_frames.size(), false); }

    // The pointer through the first n open containers: of the value being read in the last of
    // them, or of its open child.
    std::string PointerThrough(std::size_t n, bool lastChildOpen) const
    {
        std::string out;
        for (std::size_t i = 0; i < n; ++i) {
            const Frame& f = m_frames[i];
            out += '/';
            if (f.value->is_array()) {
                // An open child is the array's last element; a value being read is not in it yet.
                const bool childOpen = i + 1 < n || lastChildOpen;
                out += std::to_string(f.value->size() - (childOpen ? 1 : 0));
                continue;
            }
            AppendPointerToken(out, f.key);
        }
        return out;
    }

    Json* Add(Json&& value)
    {
        if (m_frames.empty()) {
            root = std::move(value);
            return &root;
        }
        Json& parent = *m_frames.back().value;
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        // A key given twice is refused: which of the two a reader takes is anyone's guess.
        Json::object_t& members = *parent.get_ptr<Json::object_t*>();
        const std::string& key = m_frames.back().key;
        if (members.find(key) != members.end()) {
            error.emplace(Pointer(), "the key is given twice in its object");
            return nullptr;
        }
        if (members.size() == members.capacity())
            Grow(members);
        // The key stays in the frame: it names the value in messages while the value is open.
        members.emplace_back(key, std::move(value));
        return &members.back().second;
    }

    // Makes room in an object by moving its members. The library's own growth copies them (its
    // keys are const), and when memory runs out during that copy it frees the half-made copies of
    // large values in a way that itself allocates and ends the program.
    static void Grow(Json::object_t& members)
    {
        std::vector<std::string> keys;
        keys.reserve(members.size());
        for (const auto& member : members)
            keys.push_back(member.first);
        Json::object_t bigger;
        bigger.reserve(std::max<std::size_t>(4, 2 * members.size()));
        // Nothing below allocates: the keys and values move into the room just made.
        auto member = members.begin();
        for (std::string& key : keys) {
            bigger.emplace_back(std::move(key), std::move(member->second));
            ++member;
        }
        members.swap(bigger);
    }

    bool Open(Json&& container)
    {
        if (m_frames.size() >= BoundedJsonParser::kMaxDepth) {
            error.emplace("", "nesting deeper than " +
                                  std::to_string(BoundedJsonParser::kMaxDepth) + " levels");
            return false;
        }
        // The parent gains no other value until this one closes, so the address stays valid.
        Json* added = Add(std::move(container));
        if (added == nullptr)
            return false;
        m_frames.push_back({added, {}});
        return true;
    }

    bool Close()
    {
        m_frames.pop_back();
        return true;
    }

    std::vector<Frame> m_frames;
};
} // namespace

ItemDump::Json BoundedJsonParser::Parse(std::string_view text, const ObjectHook& onObject)
{
    BoundedBuilder builder;
    builder.onObject = &onObject;
    JsonReleaser release(builder.root);
    const bool ok = Json::sax_parse(text.data(), text.data() + text.size(), &builder);
    if (builder.error)
        throw *builder.error;
    if (!ok)
        throw ImportError("", "not valid JSON");
    return std::move(builder.root);
}

namespace {
// Where the first limit characters of text end, or npos when it has no more than limit.
std::size_t CutAt(std::string_view text, std::size_t limit)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes of UTF-8 belong to the character before them.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        if (characters == limit)
            return i;
        ++characters;
    }
    return std::string_view::npos;
}
} // namespace

std::string Abbreviated(std::string_view text)
{
    if (CutAt(text, BoundedJsonParser::kMaxQuoted) == std::string_view::npos)
        return std::string(text);
    return std::string(text.substr(0, CutAt(text, BoundedJsonParser::kMaxQuoted - 3))) + "...";
}

void AppendPointerToken(std::string& pointer, std::string_view key)
{
    for (char c : Abbreviated(key)) {
        if (c == '~')
            pointer += "~0";
        else if (c == '/')
            pointer += "~1";
        else
            pointer += c;
    }
}

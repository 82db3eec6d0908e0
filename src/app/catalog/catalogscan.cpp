#include "app/catalog/catalogscan.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include <tinyxml2.h>

#include "app/catalog/catalogbytes.h"
#include "app/catalog/catalogformat.h"
#include "app/catalog/catalogkeys.h"
#include "model/ipaddress.h"

namespace lumo {
namespace {

namespace cf = catalogfile;

// The XML reader refuses a document once the document and the elements whose content it reads
// nest this deep.
constexpr std::size_t kMaxReaderDepth = ::TINYXML2_MAX_ELEMENT_DEPTH;
// Names longer than this, and more attributes on one element, are beyond the pass: no catalog
// comes near them, and keeping them would let a file's names fill memory.
constexpr std::size_t kMaxNameLength = 1024;
constexpr std::size_t kMaxAttributes = 64;
// A KEY text with a character reference is decoded by the XML reader itself, as it reads it:
// kept up to this length.
constexpr std::size_t kMaxKeyTextLength = 1024;

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// The XML reader's classes of characters; bytes of multi-byte UTF-8 characters are never
// white space and always name characters.
bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsNameStart(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ':' || c == '_';
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// The text of one KEY text node as it arrives, piece by piece: what the address is made of
// once the reader has collapsed its white space, and the raw text where a character reference
// needs the reader's own decoding.
class KeyText
{
public:
    void Reset()
    {
        raw_.clear();
        rawCut_ = false;
        reference_ = false;
        collapsed_.clear();
        collapsedCut_ = false;
        started_ = false;
        pendingBlank_ = false;
    }

    void Add(const char* text, std::size_t size)
    {
        const std::size_t keep = std::min(size, kMaxKeyTextLength - raw_.size());
        raw_.append(text, keep);
        rawCut_ |= keep < size;
        reference_ |= std::memchr(text, '&', size) != nullptr;
        for (std::size_t i = 0; i < size && !collapsedCut_; ++i) {
            if (IsSpace(text[i])) {
                pendingBlank_ = started_;
                continue;
            }
            if (pendingBlank_)
                Collapse(' ');
            pendingBlank_ = false;
            started_ = true;
            Collapse(text[i]);
        }
    }

    // The key the reader makes of a text node; none where the text is beyond the pass.
    std::optional<std::uint32_t> TextKey() const
    {
        if (!reference_)
            return Parse(collapsed_, collapsedCut_);
        if (rawCut_)
            return std::nullopt;
        return DecodedKey();
    }

    // The key the reader makes of a CDATA section: its text as it stands (line ends made one
    // '\n', which an address holds none of either way).
    std::uint32_t SectionKey() const { return Parse(raw_, rawCut_); }

private:
    void Collapse(char c)
    {
        if (collapsed_.size() < kMaxIPAddressTextLength)
            collapsed_ += c;
        else
            collapsedCut_ = true;
    }

    static std::uint32_t Parse(const std::string& text, bool cut)
    {
        return cut ? kInvalidIPAddress : ParseIPAddress(std::string_view(text));
    }

    // The reader's decoding of references goes its own way with the ones it does not know, so
    // the text is handed to it: a text node holds no '<', so it reads alone as it reads in the
    // file.
    std::optional<std::uint32_t> DecodedKey() const
    {
        const std::string document = "<K>" + raw_ + "</K>";
        tinyxml2::XMLDocument reader(true, tinyxml2::COLLAPSE_WHITESPACE);
        if (reader.Parse(document.data(), document.size()) != tinyxml2::XML_SUCCESS)
            return std::nullopt;
        const char* text = reader.RootElement()->GetText();
        return ParseIPAddress(std::string_view(text ? text : ""));
    }

    std::string raw_;
    bool rawCut_ = false;
    bool reference_ = false;
    std::string collapsed_;
    bool collapsedCut_ = false;
    bool started_ = false;
    bool pendingBlank_ = false;
};

// What an element passes to its content, as the catalog's reader walks the document.
struct WalkState
{
    bool inCatalog = false;
    bool inNode = false;
    bool inCapabilities = false;
    bool inKey = false;
    int nodeDepth = 0;
    std::size_t nodeElement = 0; // the element of the innermost node, where inNode
};

struct OpenElement
{
    std::string name;
    WalkState content;
    bool isNode = false;
    std::uint32_t key = 0;
};

enum class Step
{
    Go,      // on to the next node of the document
    Ended,   // the reader reads no further, and has taken the document
    Refused, // the reader refuses the document, or it is beyond the pass
};

enum class Closing
{
    Open,   // <NAME ...>
    Closed, // <NAME .../>
    End,    // </NAME>
};

class CatalogScanner
{
public:
    CatalogScanner(CatalogBytes& bytes, const CatalogDeviceVisitor& onDevice)
        : bytes_(bytes), onDevice_(onDevice)
    {
    }

    bool Scan()
    {
        SkipSpace(nullptr);
        if (StartsWith(kByteOrderMark))
            bytes_.Skip(std::strlen(kByteOrderMark));
        if (!bytes_.Have(1))
            return false; // an empty document
        for (;;) {
            keyText_.Reset();
            SkipSpace(InKeyText() ? &keyText_ : nullptr);
            if (!bytes_.Have(1))
                return depth_ == 0 && bytes_.ReadToEnd();
            switch (Node()) {
            case Step::Go:
                break;
            case Step::Ended:
                return bytes_.ReadToEnd();
            case Step::Refused:
                return false;
            }
        }
    }

private:
    // One node of the document, told by how it starts as the XML reader tells it.
    Step Node()
    {
        if (StartsWith("<?")) {
            bytes_.Skip(2);
            // Declarations only where nothing but declarations came before them.
            return SkipPast("?>", nullptr) && depth_ == 0 && onlyDeclarations_ ? Step::Go
                                                                               : Step::Refused;
        }
        if (depth_ == 0)
            onlyDeclarations_ = false;
        if (StartsWith("<!--")) {
            bytes_.Skip(4);
            return SkipPast("-->", nullptr) ? Step::Go : Step::Refused;
        }
        if (StartsWith("<![CDATA[")) {
            bytes_.Skip(9);
            const bool key = InKeyText();
            keyText_.Reset();
            if (!SkipPast("]]>", key ? &keyText_ : nullptr))
                return Step::Refused;
            if (key)
                CurrentNode().key = keyText_.SectionKey();
            return Step::Go;
        }
        if (StartsWith("<!")) {
            bytes_.Skip(2);
            return SkipPast(">", nullptr) ? Step::Go : Step::Refused;
        }
        if (StartsWith("<")) {
            bytes_.Skip(1);
            return Element();
        }
        return Text();
    }

    // Text runs to the next '<'; one the document ends in is refused.
    Step Text()
    {
        const bool key = InKeyText();
        if (!SkipTo('<', key ? &keyText_ : nullptr))
            return Step::Refused;
        if (key) {
            const std::optional<std::uint32_t> value = keyText_.TextKey();
            if (!value)
                return Step::Refused;
            CurrentNode().key = *value;
        }
        return Step::Go;
    }

    Step Element()
    {
        SkipSpace(nullptr);
        bool end = false;
        if (bytes_.Have(1) && *bytes_.Next() == '/') {
            end = true;
            bytes_.Skip(1);
        }
        if (!ReadName(name_))
            return Step::Refused;
        const std::optional<Closing> closing = Attributes(end);
        if (!closing)
            return Step::Refused;
        switch (*closing) {
        case Closing::End:
            // An end tag where no element is open ends the reader's reading, without fault.
            if (depth_ == 0)
                return Step::Ended;
            return name_ == open_[depth_ - 1].name && Leave() ? Step::Go : Step::Refused;
        case Closing::Closed:
            return Enter() && Leave() ? Step::Go : Step::Refused;
        case Closing::Open:
            // An element must have content to end it, and the reader nests only so deep.
            if (!bytes_.Have(1) || depth_ + 2 >= kMaxReaderDepth)
                return Step::Refused;
            return Enter() ? Step::Go : Step::Refused;
        }
        return Step::Refused;
    }

    // The attributes up to the tag's end, which tells how the element closes; none where the
    // reader refuses them (end tags are read the same way, and "</NAME/>" is an empty element).
    std::optional<Closing> Attributes(bool end)
    {
        attributeCount_ = 0;
        for (;;) {
            SkipSpace(nullptr);
            if (!bytes_.Have(1))
                return std::nullopt;
            const char c = *bytes_.Next();
            if (IsNameStart(c)) {
                if (!Attribute())
                    return std::nullopt;
            } else if (c == '>') {
                bytes_.Skip(1);
                return end ? Closing::End : Closing::Open;
            } else if (c == '/' && bytes_.Have(2) && bytes_.Next()[1] == '>') {
                bytes_.Skip(2);
                return Closing::Closed;
            } else {
                return std::nullopt;
            }
        }
    }

    // NAME = "value" or 'value'; a name the element has already is refused.
    bool Attribute()
    {
        if (attributeCount_ == kMaxAttributes)
            return false;
        if (attributes_.size() <= attributeCount_)
            attributes_.resize(attributeCount_ + 1);
        std::string& name = attributes_[attributeCount_];
        if (!ReadName(name))
            return false;
        SkipSpace(nullptr);
        if (!bytes_.Have(1) || *bytes_.Next() != '=')
            return false;
        bytes_.Skip(1);
        SkipSpace(nullptr);
        if (!bytes_.Have(1))
            return false;
        const char quote = *bytes_.Next();
        if (quote != '"' && quote != '\'')
            return false;
        bytes_.Skip(1);
        const char end[] = {quote, '\0'};
        if (!SkipPast(end, nullptr))
            return false;
        const auto known = attributes_.begin() + static_cast<std::ptrdiff_t>(attributeCount_);
        if (std::find(attributes_.begin(), known, name) != known)
            return false;
        ++attributeCount_;
        return true;
    }

    // An element of name_ starts: what it passes to its content, as the catalog's reader has
    // it; false where that reader refuses the document (nodes nested too deep).
    bool Enter()
    {
        const WalkState outer = depth_ == 0 ? WalkState{} : open_[depth_ - 1].content;
        if (open_.size() <= depth_)
            open_.resize(depth_ + 1);
        OpenElement& element = open_[depth_];
        element.name = name_;
        element.content = outer;
        element.isNode = false;
        element.key = 0;
        WalkState& inner = element.content;
        if (!outer.inCatalog) {
            inner.inCatalog = name_ == cf::kCatalog;
        } else if (!outer.inNode || (!outer.inCapabilities && name_ == cf::kNode)) {
            if (name_ == cf::kNode) {
                if (outer.nodeDepth >= cf::kMaxNodeDepth)
                    return false;
                inner.inNode = true;
                inner.inCapabilities = false;
                inner.inKey = false;
                inner.nodeDepth = outer.nodeDepth + 1;
                inner.nodeElement = depth_;
                element.isNode = true;
            }
        } else if (outer.inCapabilities) {
            inner.inKey = false;
        } else if (name_ == cf::kCapabilities) {
            inner.inCapabilities = true;
            inner.inKey = false;
        } else {
            inner.inKey = name_ == cf::kKey;
        }
        ++depth_;
        return true;
    }

    // The innermost open element ends: a node whose key names a device is one.
    bool Leave()
    {
        const OpenElement& element = open_[--depth_];
        if (element.isNode && IsDeviceKey(element.key))
            onDevice_(element.key);
        return true;
    }

    bool InKeyText() const
    {
        return depth_ != 0 && open_[depth_ - 1].content.inNode && open_[depth_ - 1].content.inKey;
    }

    OpenElement& CurrentNode() { return open_[open_[depth_ - 1].content.nodeElement]; }

    bool ReadName(std::string& name)
    {
        name.clear();
        if (!bytes_.Have(1) || !IsNameStart(*bytes_.Next()))
            return false;
        while (bytes_.Have(1)) {
            const char* from = bytes_.Next();
            const char* stop = std::find_if_not(from, from + bytes_.Ahead(), IsNameChar);
            const auto size = static_cast<std::size_t>(stop - from);
            if (name.size() + size > kMaxNameLength)
                return false;
            name.append(from, size);
            bytes_.Skip(size);
            if (bytes_.Ahead() != 0)
                break;
        }
        return true;
    }

    bool StartsWith(std::string_view start)
    {
        return bytes_.Have(start.size()) &&
               std::memcmp(bytes_.Next(), start.data(), start.size()) == 0;
    }

    void SkipSpace(KeyText* keep)
    {
        while (bytes_.Have(1)) {
            const char* from = bytes_.Next();
            const char* stop = std::find_if_not(from, from + bytes_.Ahead(), IsSpace);
            const auto size = static_cast<std::size_t>(stop - from);
            if (keep)
                keep->Add(from, size);
            bytes_.Skip(size);
            if (bytes_.Ahead() != 0)
                return;
        }
    }

    // Passes the next c, and what lies before it to keep; false where the document ends first.
    bool SkipTo(char c, KeyText* keep)
    {
        while (bytes_.Have(1)) {
            const char* from = bytes_.Next();
            const void* found = std::memchr(from, c, bytes_.Ahead());
            const std::size_t size =
                found ? static_cast<std::size_t>(static_cast<const char*>(found) - from)
                      : bytes_.Ahead();
            if (keep)
                keep->Add(from, size);
            bytes_.Skip(size);
            if (found)
                return true;
        }
        return false;
    }

    // Passes the next end, and what lies before it to keep; false where the document ends first.
    bool SkipPast(std::string_view end, KeyText* keep)
    {
        while (bytes_.Have(end.size())) {
            const std::string_view ahead(bytes_.Next(), bytes_.Ahead());
            const std::size_t found = ahead.find(end);
            // Short of the end, all but the bytes that may start it go.
            const std::size_t size =
                found != std::string_view::npos ? found : ahead.size() - (end.size() - 1);
            if (keep)
                keep->Add(ahead.data(), size);
            bytes_.Skip(size);
            if (found != std::string_view::npos) {
                bytes_.Skip(end.size());
                return true;
            }
        }
        return false;
    }

    CatalogBytes& bytes_;
    const CatalogDeviceVisitor& onDevice_;
    // Open elements, outermost first; kept beyond depth_ so that their names keep their room.
    std::vector<OpenElement> open_;
    std::size_t depth_ = 0;
    bool onlyDeclarations_ = true;
    std::string name_;
    std::vector<std::string> attributes_;
    std::size_t attributeCount_ = 0;
    KeyText keyText_;
};

} // namespace

bool ScanCatalogFile(const std::string& path, const CatalogDeviceVisitor& onDevice)
{
    CatalogBytes bytes;
    return bytes.Open(path) && CatalogScanner(bytes, onDevice).Scan();
}

bool ScanCatalogText(std::string_view text, const CatalogDeviceVisitor& onDevice)
{
    CatalogBytes bytes(text);
    return CatalogScanner(bytes, onDevice).Scan();
}

} // namespace lumo

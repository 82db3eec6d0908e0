#include "platform/inifile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/initext.h"
#include "platform/profile.h"

namespace lumo {

namespace {

constexpr std::string_view kGeneral = "general";
constexpr std::string_view kEscapedGeneral = "%general";
constexpr std::string_view kGeneralHeader = "[General]";
constexpr std::string_view kEscapedGeneralHeader = "[%General]";
// What the writer puts to its sink at a time: large enough that a file of megabytes goes in a
// few hundred writes, small enough to stay on the heap's reused pages.
constexpr std::size_t kPieceSize = 64u << 10;

// Blanks that a line may begin with.
bool IsLineBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// What ends a line or changes how the rest of it is read.
constexpr std::array<bool, 256> kSpecial = [] {
    std::array<bool, 256> special{};
    for (const char c : std::string_view("\n\r\";=\\"))
        special[static_cast<unsigned char>(c)] = true;
    return special;
}();

bool IsSpecial(char c)
{
    return kSpecial[static_cast<unsigned char>(c)];
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsAsciiSpace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && IsAsciiSpace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool EqualsIgnoringCase(std::string_view text, std::string_view lower)
{
    return text.size() == lower.size() && FoldCase(text) == lower;
}

struct Line
{
    std::size_t start = 0;
    std::size_t length = 0;
    std::size_t equals = std::string_view::npos; // the '=' that ends the key
};

// The lines of a file or of a section's part of it. A line ends at a line break outside quotes
// (a '\' before the break continues it) or at a ';' outside quotes, which starts a comment; a
// line that begins with ';' is a comment as a whole.
class LineReader
{
public:
    explicit LineReader(std::string_view data, std::size_t start = 0) : data_(data), pos_(start) {}

    bool Next(Line& line)
    {
        const std::size_t size = data_.size();
        bool inQuotes = false;
        line.equals = std::string_view::npos;
        std::size_t start = pos_;
        while (start < size && IsLineBlank(data_[start]))
            ++start;
        std::size_t i = start;
        while (i < size) {
            while (i < size && !IsSpecial(data_[i]))
                ++i;
            if (i == size)
                break;
            const char c = data_[i++];
            if (c == '=') {
                if (!inQuotes && line.equals == std::string_view::npos)
                    line.equals = i - 1;
            } else if (c == '\n' || c == '\r') {
                if (i == start + 1) {
                    ++start;
                } else if (!inQuotes) {
                    --i;
                    break;
                }
            } else if (c == '\\') {
                if (i < size) {
                    const char escaped = data_[i++];
                    const char next = i < size ? data_[i] : '\0';
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n'))
                        ++i;
                }
            } else if (c == '"') {
                inQuotes = !inQuotes;
            } else if (i == start + 1) {
                // A comment line.
                while (i < size && data_[i] != '\n' && data_[i] != '\r')
                    ++i;
                while (i < size && IsLineBlank(data_[i]))
                    ++i;
                start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
        pos_ = i;
        line.start = start;
        line.length = i - start;
        return line.length > 0;
    }

private:
    std::string_view data_;
    std::size_t pos_;
};

// The key prefix of the section that a "[...]" line opens: "" for the top, else its path and '/'.
std::string SectionPrefix(std::string_view line)
{
    const std::size_t close = line.find(']');
    const std::string_view name =
        Trimmed(close == std::string_view::npos ? line.substr(1) : line.substr(1, close - 1));
    if (EqualsIgnoringCase(name, kGeneral))
        return {};
    const std::string path =
        EqualsIgnoringCase(name, kEscapedGeneral) ? std::string(name.substr(1)) : ParseIniKey(name);
    // A name can be as long as the file: its prefix takes the room it needs, no more.
    std::string prefix;
    prefix.reserve(path.size() + 1);
    (prefix += path) += '/';
    return prefix;
}

// A stretch of the file below one "[...]" line (or above the first), up to the next.
struct SectionPart
{
    std::string prefix; // as SectionPrefix gives it
    IniValues::Node node = IniPartTree::kRoot;
    std::size_t start = 0;
    std::size_t end = 0;
};

// The parts of the file that hold keys, in the file's order; and how many key lines they hold.
std::vector<SectionPart> SectionParts(std::string_view contents, std::size_t& keys)
{
    // Lines are found past a byte order mark, but QSettings reads the top section's part anew
    // from the first byte, the mark included (so the key of a first line may begin with it).
    const bool marked = contents.starts_with(kByteOrderMark);
    std::vector<SectionPart> parts;
    SectionPart part;
    bool hasKeys = marked;
    LineReader reader(contents, marked ? kByteOrderMark.size() : 0);
    Line line;
    while (reader.Next(line)) {
        if (contents[line.start] == '[') {
            part.end = line.start;
            if (hasKeys)
                parts.push_back(std::move(part));
            part.prefix = SectionPrefix(contents.substr(line.start, line.length));
            part.start = line.start + line.length;
            hasKeys = false;
        } else if (line.equals != std::string_view::npos) {
            hasKeys = true;
            ++keys;
        }
    }
    part.end = contents.size();
    if (hasKeys)
        parts.push_back(std::move(part));
    return parts;
}

// The size of the start of two sections' prefixes (SectionPart::prefix) that holds the parts
// they share: up to a '/', or 0.
std::size_t SharedStart(std::string_view a, std::string_view b)
{
    const std::size_t differ = static_cast<std::size_t>(
        std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
    const std::size_t slash = a.substr(0, differ).rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// On the way up from a node whose path ends where a prefix's start of size `end` does, the
// first node whose run starts before the start of size `at` (or the top); end learns where
// its path ends.
IniPartTree::Node Holding(const IniPartTree& tree, IniPartTree::Node node, std::size_t& end,
                          std::size_t at)
{
    while (node != IniPartTree::kRoot) {
        const std::size_t above = end - tree.Part(node).size() - 1;
        if (above < at)
            break;
        node = tree.Parent(node);
        end = above;
    }
    return node;
}

// The parts of the rest of a prefix (each part followed by '/') as nodes below a node of a tree
// of folded paths, each run split where the rest parts from it or ends; the first part a node
// of its own where the rest is the whole prefix.
IniPartTree::Node AddRuns(IniPartTree& tree, IniPartTree::Node node, std::string_view rest,
                          bool whole)
{
    for (std::size_t at = 0; at < rest.size();) {
        const std::string_view parts = rest.substr(at, rest.size() - at - 1);
        const std::size_t end = whole && at == 0 ? rest.find('/') + 1 : rest.size();
        const IniPartTree::Node child = tree.Child(node, IniFirstPart(parts));
        if (child == IniPartTree::kNone) {
            node = tree.AddChild(node, rest.substr(at, end - at - 1));
            at = end;
            continue;
        }
        // The run and the rest share their first part, and the parts after it up to where
        // they differ.
        const std::string_view run = tree.Part(child);
        const std::size_t differ = IniFoldedStart(parts, run);
        const auto ends = [differ](std::string_view text) {
            return differ == text.size() || text[differ] == '/';
        };
        const std::size_t shared =
            std::min(ends(run) && ends(parts) ? differ : run.rfind('/', differ - 1), end - at - 1);
        node = shared < run.size() ? tree.Split(child, shared) : child;
        at += shared + 1;
    }
    return node;
}

// Makes the nodes of the sections' paths, the parts sorted in QSettings' order (which keeps
// the paths that share a start together). A path is cut into runs of parts after its first
// part (a node of its own, as the written form names it) and where another path parts from it
// or ends, in any spelling of their case or in the same; the cuts are those of its folded
// path, so that the nodes of every spelling of a path part it alike, as the index of the
// folded keys needs (inikeyindex.h), and sections nested a million parts deep that share them
// are a few nodes. The folded paths make a tree of their own whose runs are split where one
// parts or ends, each path added below the node where it parts from the one before it; its
// nodes are then the values' nodes in each spelling. Each path takes time in proportion to
// its parts that the one before it does not share.
void AddSections(std::vector<SectionPart>& parts, IniValues& values)
{
    IniPartTree folded(true);
    std::string_view before;
    IniPartTree::Node node = IniPartTree::kRoot;
    for (SectionPart& part : parts) {
        const std::size_t shared = SharedStart(before, part.prefix);
        // The start shared with the path before ends at a node: spellings part there.
        std::size_t end = before.size();
        node = Holding(folded, node, end, shared);
        if (end > shared)
            node = folded.Split(node, folded.Part(node).size() - (end - shared));
        node = part.node =
            AddRuns(folded, node, std::string_view(part.prefix).substr(shared), shared == 0);
        before = part.prefix;
    }
    const IniPartTree& tree = values.Tree();
    std::vector<std::size_t> ends;
    std::size_t made = 0; // where the path of node ends
    before = {};
    node = IniPartTree::kRoot;
    for (SectionPart& part : parts) {
        const std::size_t shared = SharedStart(before, part.prefix);
        std::size_t end = made;
        node = Holding(tree, node, end, shared);
        if (end > shared) { // never so: a path's nodes end where the folded path's do
            end -= tree.Part(node).size() + 1;
            node = tree.Parent(node);
        }
        ends.clear();
        for (std::size_t at = part.prefix.size(); at > end; part.node = folded.Parent(part.node)) {
            ends.push_back(at);
            at -= folded.Part(part.node).size() + 1;
        }
        for (auto at = ends.rbegin(); at != ends.rend() && node != IniPartTree::kNone; ++at) {
            node =
                values.AddSection(node, std::string_view(part.prefix).substr(end, *at - end - 1));
            end = *at;
        }
        part.node = node;
        made = node == IniPartTree::kNone ? 0 : end;
        node = node == IniPartTree::kNone ? IniPartTree::kRoot : node;
        before = part.prefix;
    }
}

// A key's line: its section's rank in the order of the sections (written "[...]"), and the rest
// of the key below it.
struct KeyLine
{
    std::uint32_t section = 0;
    IniValues::Node first = IniPartTree::kNone; // the section's node, where it is one
    std::string rest;
    const IniValue* value = nullptr;
    bool top = false; // a key of one part, in the section of the top
};

// The least a value takes as written: each byte of a text or of bytes is written as one byte at
// least. The forms of the other kinds are not counted.
std::size_t LeastWrittenSize(const IniValue& value)
{
    const bool counted =
        value.kind() == IniValue::Kind::Text || value.kind() == IniValue::Kind::Bytes;
    return counted ? value.text().size() : 0;
}

// Takes a written form whole.
class TextSink final : public IniFileSink
{
public:
    void Put(std::string_view piece) override { text += piece; }
    std::string text;
};

// Where a written form is found too large: the section whose key lines, as written (key, '=',
// value, line end), take the most of it, named as the file names it: the deepest "[...]" on
// its keys' way (a key of the top names its first part). Where the file would pass the size
// even without that section's lines, no one section makes it too large: it holds too many keys.
void TellLargestSection(const IniValues& values, std::size_t maxSize, FileSaveFailure* tooLarge)
{
    if (tooLarge == nullptr)
        return;
    const IniPartTree& tree = values.Tree();
    // Each section's path below its first part as written, with the '\\' after it, and the
    // first part's node; parents come before their children.
    std::vector<std::size_t> below(tree.Size(), 0);
    std::vector<IniValues::Node> first(tree.Size(), IniPartTree::kRoot);
    for (IniValues::Node node = IniPartTree::kRoot + 1; node < tree.Size(); ++node) {
        const IniValues::Node parent = tree.Parent(node);
        first[node] = parent == IniPartTree::kRoot ? node : first[parent];
        if (parent != IniPartTree::kRoot)
            below[node] = below[parent] + FormatIniKey(tree.Part(node)).size() + 1;
    }
    std::vector<std::size_t> nodeLines(tree.Size(), 0);
    std::unordered_map<std::string_view, std::size_t> topLines; // by first part; "" for the top
    std::unordered_set<std::string_view> headers; // the names written "[...]"; "" for the top
    std::size_t total = 0;
    for (const IniValues::Entry& entry : values.Entries()) {
        if (entry.section == IniPartTree::kNone)
            continue;
        std::string_view key = entry.key;
        std::size_t* lines = &nodeLines[entry.section];
        std::size_t size = below[entry.section];
        if (entry.section == IniPartTree::kRoot) {
            const std::size_t slash = key.find('/');
            const std::string_view name =
                slash == std::string_view::npos ? std::string_view() : key.substr(0, slash);
            lines = &topLines[name];
            headers.insert(name);
            key.remove_prefix(slash == std::string_view::npos ? 0 : slash + 1);
        } else {
            headers.insert(tree.Part(first[entry.section]));
        }
        size += FormatIniKey(key).size() + 1 + FormatIniValue(entry.value).size() + 1;
        *lines += size;
        total += size;
    }
    // "[name]", its line end and the blank line before the next.
    for (const std::string_view name : headers)
        total += (name.empty() ? kGeneralHeader.size() : FormatIniKey(name).size() + 2) + 2;
    const auto node = std::max_element(nodeLines.begin(), nodeLines.end());
    const auto top =
        std::max_element(topLines.begin(), topLines.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    const bool atTop = top != topLines.end() && top->second > *node;
    if (total - (atTop ? top->second : *node) > maxSize) {
        tooLarge->tooManyKeys = true;
        return;
    }
    const std::string name =
        atTop ? std::string(top->first)
              : tree.Path(static_cast<IniValues::Node>(node - nodeLines.begin()));
    tooLarge->tooLargeSection =
        name.empty() ? std::string(kGeneralHeader.substr(1, kGeneralHeader.size() - 2))
                     : FormatIniKey(name);
}

} // namespace

IniValues ParseIniFile(std::string_view contents)
{
    // The sections are read in their order, each with all its parts where it is named more
    // than once, so a key that two of them hold takes the later one's value, as in QSettings.
    // Each part is read as QSettings reads it: on its own, up to the next section's line. Every
    // section is a node before any value is placed, so that a key has one place however the
    // file spells its way.
    std::size_t keys = 0;
    std::vector<SectionPart> parts = SectionParts(contents, keys);
    std::stable_sort(parts.begin(), parts.end(), [](const SectionPart& a, const SectionPart& b) {
        return IniKeyLess()(a.prefix, b.prefix);
    });
    IniValues values;
    values.Reserve(keys);
    AddSections(parts, values);
    for (const SectionPart& part : parts) {
        LineReader reader(contents.substr(0, part.end), part.start);
        Line line;
        while (reader.Next(line)) {
            if (line.equals == std::string_view::npos)
                continue;
            const std::string_view key =
                Trimmed(contents.substr(line.start, line.equals - line.start));
            const std::string_view value =
                contents.substr(line.equals + 1, line.start + line.length - line.equals - 1);
            // A section's node is never missing (AddSections); were it, the key is the
            // whole, placed from the top.
            values.Set(part.node != IniPartTree::kNone ? part.node : IniPartTree::kRoot,
                       part.node != IniPartTree::kNone ? ParseIniKey(key)
                                                       : part.prefix + ParseIniKey(key),
                       ParseIniValue(value));
        }
    }
    return values;
}

bool IsStableIniKey(std::string_view key)
{
    const std::string_view section = key.substr(0, key.find('/'));
    return !key.empty() && key.front() != '/' && key.back() != '/' &&
           key.find("//") == std::string_view::npos &&
           (section == "General" || !EqualsIgnoringCase(section, kGeneral));
}

std::string FormatIniFile(const IniValues& values)
{
    return *FormatIniFile(values, SIZE_MAX);
}

std::optional<std::string> FormatIniFile(const IniValues& values, std::size_t maxSize,
                                         FileSaveFailure* tooLarge)
{
    TextSink sink;
    if (!FormatIniFile(values, maxSize, sink, tooLarge))
        return std::nullopt;
    return std::move(sink.text);
}

bool FormatIniFile(const IniValues& values, std::size_t maxSize, IniFileSink& sink,
                   FileSaveFailure* tooLarge)
{
    // By section, then by the key below it; where two keys come to the same line (a key of one
    // part and the same below an empty first part), the later key wins, as in QSettings. The
    // sections are ranked once, by their names, and lines ordered and grouped by the rank: a
    // section's name can be as long as the file, and is named once above its keys.
    const IniPartTree& tree = values.Tree();
    // The name of each section, with where its rank goes; the top's is empty.
    std::uint32_t topRank = 0;
    std::vector<std::uint32_t> nodeRank(tree.Size(), 0);
    std::vector<std::pair<std::string_view, std::uint32_t*>> names{{{}, &topRank}};
    for (IniValues::Node node = IniPartTree::kRoot + 1; node < tree.Size(); ++node) {
        if (tree.Parent(node) == IniPartTree::kRoot)
            names.emplace_back(tree.Part(node), &nodeRank[node]);
    }
    std::vector<KeyLine> lines;
    lines.reserve(values.Size());
    std::size_t leastSize = 0;
    for (const IniValues::Entry& entry : values.Entries()) {
        if (entry.section == IniPartTree::kNone)
            continue;
        KeyLine& line = lines.emplace_back();
        line.value = &entry.value;
        std::string_view key = entry.key;
        if (entry.section == IniPartTree::kRoot) {
            const std::size_t slash = key.find('/');
            line.top = slash == std::string_view::npos;
            if (!line.top) {
                names.emplace_back(key.substr(0, slash), &line.section);
                key.remove_prefix(slash + 1);
            }
        } else {
            for (line.first = entry.section; tree.Parent(line.first) != IniPartTree::kRoot;)
                line.first = tree.Parent(line.first);
            if (line.first != entry.section) {
                line.rest = tree.Path(entry.section, line.first, 1 + key.size());
                line.rest += '/';
            }
        }
        line.rest += key;
        // Each key's line holds at least its key below its section, '=', its value's least
        // and the line's end: a file too large for them is refused before any of it is made.
        leastSize += line.rest.size() + LeastWrittenSize(entry.value) + 2;
        if (leastSize > maxSize) {
            TellLargestSection(values, maxSize, tooLarge);
            return false;
        }
    }
    const IniKeyLess less;
    std::stable_sort(names.begin(), names.end(),
                     [&less](const auto& a, const auto& b) { return less(a.first, b.first); });
    std::vector<std::string_view> rankName;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i == 0 || names[i].first != names[i - 1].first)
            rankName.push_back(names[i].first);
        *names[i].second = static_cast<std::uint32_t>(rankName.size() - 1);
    }
    for (KeyLine& line : lines) {
        if (line.top)
            line.section = topRank;
        else if (line.first != IniPartTree::kNone)
            line.section = nodeRank[line.first];
    }
    std::sort(lines.begin(), lines.end(), [&less](const KeyLine& a, const KeyLine& b) {
        if (a.section != b.section)
            return a.section < b.section;
        if (a.rest != b.rest)
            return less(a.rest, b.rest);
        // The same line: the earlier key first, a.rest against "/" + a.rest.
        return a.top != b.top && a.top == less(a.rest, "/" + a.rest);
    });

    // The lines go to the sink a piece at a time, each piece counted against the size before
    // it goes.
    std::string out;
    out.reserve(kPieceSize);
    std::size_t put = 0;
    bool begun = false;
    std::uint32_t section = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const KeyLine& line = lines[i];
        if (i + 1 < lines.size() && lines[i + 1].section == line.section &&
            lines[i + 1].rest == line.rest)
            continue;
        if (!begun || line.section != section) {
            if (begun)
                out += '\n';
            begun = true;
            section = line.section;
            const std::string name = FormatIniKey(rankName[section]);
            if (name.empty()) {
                out += kGeneralHeader;
            } else if (EqualsIgnoringCase(name, kGeneral)) {
                out += kEscapedGeneralHeader;
            } else {
                out += '[';
                out += name;
                out += ']';
            }
            out += '\n';
        }
        out += FormatIniKey(line.rest);
        out += '=';
        out += FormatIniValue(*line.value);
        out += '\n';
        if (put + out.size() > maxSize) {
            TellLargestSection(values, maxSize, tooLarge);
            return false;
        }
        if (out.size() >= kPieceSize) {
            sink.Put(out);
            put += out.size();
            out.clear();
        }
    }
    if (!out.empty())
        sink.Put(out);
    return true;
}

} // namespace lumo

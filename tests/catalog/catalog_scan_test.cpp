// The pass that learns which devices a catalog file names without reading it into a tree: it
// takes a document exactly where the catalog's reader takes it, finds the device nodes that
// reader makes, in whatever pieces the file arrives, never waits on or reads what the reader
// refuses unread, and gives up on what it does not follow rather than guess.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/catalog/catalogbytes.h"
#include "app/catalog/catalogformat.h"
#include "app/catalog/catalogscan.h"
#include "catalog/catalogmaker.h"
#include "catalog/catalogtestutil.h"
#include "model/ipaddress.h"
#include "support/scratchdirectory.h"
#include "support/watchedfifo.h"

namespace lumo {
namespace {

using namespace testing_catalog;
namespace fs = std::filesystem;

// Whether a document is read, and the keys of its device nodes, sorted.
struct Reading
{
    // When false, the scan's side carries no devices, because Scanned clears them, while ByReader
    // keeps whatever nodes the reader left. Two refusals are therefore equal only if the reader
    // leaves no device node behind either.
    bool read = false;
    std::vector<std::uint32_t> devices;

    // Compares the lists element by element, so both sides must be sorted first. Repeats count: a
    // device under three branches must turn up three times on either side.
    bool operator==(const Reading&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Reading& reading)
{
    out << (reading.read ? "read:" : "not read");
    for (const std::uint32_t address : reading.devices)
        out << ' ' << FormatIPAddress(address);
    return out;
}

// What the catalog's reader makes of text.
Reading ByReader(std::string_view text)
{
    // Made anew for each text, so that no device or node of an earlier document slips into this
    // reading.
    CatalogFixture fixture;
    CDeviceCatalog catalog;
    const CatalogLoadStatus status = fixture.Load(catalog, text);
    Reading reading;
    // The pass answers only yes or no, so the reader's statuses are folded the same way: these two
    // are a yes, any other is a no.
    reading.read = status == CatalogLoadStatus::Read || status == CatalogLoadStatus::NoTypeBranch;
    CLUMONode::Search(
        &catalog,
        [&reading](CLUMONode& node) {
            if (node.IsDeviceNode())
                reading.devices.push_back(node.GetKey());
            // Reporting no match keeps the search going over the whole tree; the list filled on
            // the way is the result.
            return false;
        },
        CLUMONode::kSkipStart);
    std::sort(reading.devices.begin(), reading.devices.end());
    return reading;
}

// Brings what the pass told into the form ByReader gives. Addresses are told through a callback,
// so some may have arrived before the pass gave up; a refusal voids them. Sorting makes the order
// of telling irrelevant, but repeats stay.
Reading Scanned(bool read, std::vector<std::uint32_t> devices)
{
    if (!read)
        devices.clear();
    std::sort(devices.begin(), devices.end());
    return {read, devices};
}

// Hands the pass the whole document at once, so no edge between pieces plays a part here;
// ByFileScan covers those.
Reading ByScan(std::string_view text)
{
    std::vector<std::uint32_t> devices;
    const bool read =
        ScanCatalogText(text, [&devices](std::uint32_t address) { devices.push_back(address); });
    return Scanned(read, devices);
}

// Goes through the file, and so through the opening, the size check and the piecewise reading that
// ByScan leaves out.
Reading ByFileScan(const std::string& path)
{
    std::vector<std::uint32_t> devices;
    const bool read =
        ScanCatalogFile(path, [&devices](std::uint32_t address) { devices.push_back(address); });
    return Scanned(read, devices);
}

// The text goes in unescaped, so that a case can put comments, CDATA sections and character
// references into a key.
std::string Key(std::string_view text)
{
    return "<KEY>" + std::string(text) + "</KEY>";
}

// What is passed as inner follows the key inside the same element, so nodes nest by nesting the
// calls: Node(a, Node(b)) makes b a child of a.
std::string Node(std::string_view key, std::string_view inner = {})
{
    return "<NODE>" + Key(key) + std::string(inner) + "</NODE>";
}

// Brings its own declaration and comment. A case that joins two of these therefore has a second
// declaration after the first root, and one that needs a bare root has to spell it out.
std::string Catalog(std::string_view body)
{
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
           "\n<!-- LUMOedit Device Catalog -->\n<CATALOG>\n" +
           std::string(body) + "\n</CATALOG>\n";
}

// The opening text may hold more than a tag. With a NODE tag and a key in it, every level becomes
// a node with that same key, so a depth of 3 yields the address three times.
std::string Nested(const std::string& open, const std::string& close, int depth,
                   const std::string& inner)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

// Binary, so that line breaks and control bytes reach the disk unchanged. The stream is a
// temporary: it is flushed and closed at the end of the statement, before a scan opens the file.
void WriteFile(const std::string& path, std::string_view text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

const std::string kProgramsFile =
    MakeCatalogText({6, 2, ParseIPAddress(std::string_view("10.3.0.1"))}, kStamp);

// Documents as the program writes them and as other hands may leave them: the pass reads each
// one where the reader reads it and finds the same device nodes.
TEST(CatalogScan, FindsTheDevicesTheReaderMakesWhereTheReaderReads)
{
    // Built by count, because appending a "\0" literal to a string stops at its first NUL and
    // would add nothing.
    const std::string kNul(1, '\0');
    struct Case
    {
        const char* name;
        std::string text;
    };
    // No case states its outcome: the reader supplies it, so a new case needs only a name and a
    // text. Limits are probed in pairs one level apart. With 95 A elements between CATALOG and a
    // NODE with its KEY, the deepest element is the 98th; the next case makes it the 99th.
    const Case cases[] = {
        {"the program's own file", kProgramsFile},
        {"the default tree",
         [] {
             // Called on the spot, since the text needs a catalog built and formatted first. The
             // fixture's device list stays empty.
             CatalogFixture fixture;
             CDeviceCatalog empty;
             empty.BuildDefaultTree();
             return fixture.Format(empty);
         }()},
        {"blanks and a byte-order mark before the declaration",
         "  \n\xEF\xBB\xBF" + Catalog(Node("10.0.0.1"))},
        {"empty", ""},
        {"blanks only", " \n\t "},
        {"a byte-order mark and blanks", "\xEF\xBB\xBF  \n"},
        {"a declaration after a comment", "<!--c--><?xml?>" + Catalog(Node("10.0.0.1"))},
        {"two declarations", "<?xml?><?x?><CATALOG>" + Node("10.0.0.1") + "</CATALOG>"},
        {"a declaration inside", Catalog("<?x?>" + Node("10.0.0.1"))},
        {"a comment splits a key: its last text counts",
         Catalog("<NODE><KEY>10.0<!-- x -->.0.1</KEY></NODE>" + Node("10.0.0.2<!-- x -->")) +
             "<!-- end -->"},
        {"keys in CDATA sections", Catalog(Node("<![CDATA[10.0.0.3]]>") +
                                           Node(" <![CDATA[ 10.0.0.4]]>") + Node("<![CDATA[]]>"))},
        {"character references in keys",
         Catalog(Node("&#49;0.0.0.5") + Node("&#x31;0.0.0.6 ") + Node("10.0.0.7&bogus;") +
                 Node("\r\n&bogus;10.0.0.8") + Node("  &#32;  ") + Node("1&#0;0.0.0.9") +
                 Node("&amp;10.0.0.10") + Node("&#999999999999;10.0.0.11"))},
        {"blanks around keys and inside them",
         Catalog(Node("\n      10.0.0.12 \r\n  ") + Node("10.0.0. 13") + Node("\v10.0.0.14\f"))},
        {"a key padded beyond any address",
         Catalog(Node(std::string(3000, ' ') + "10.0.0.15" + std::string(3000, '\t')) +
                 Node(std::string(3000, ' ') + "10.0.0.16" + std::string(3000, 'x')))},
        {"keys that are no address", Catalog(Node("") + Node("0.1.0.1") + Node("box") +
                                             Node("300.0.0.1") + Node("10.0.0.17.1"))},
        {"two keys in one node: the last counts",
         Catalog("<NODE>" + Key("10.0.0.18") + Key("10.0.0.19") + "</NODE>")},
        {"a key inside a field counts, one inside another element does not",
         Catalog("<NODE><NAME>" + Key("10.0.0.20") + "</NAME></NODE>" + "<NODE><X><Y>10.0.0.21" +
                 "</Y></X></NODE>")},
        {"nothing inside capabilities is a key or a node",
         Catalog("<NODE><CAPABILITIES>" + Key("10.0.0.22") + Node("10.0.0.23") +
                 "</CAPABILITIES></NODE>")},
        {"nodes outside a catalog, and a catalog inside another element",
         "<ROOT>" + Node("10.0.0.24") + "<CATALOG>" + Node("10.0.0.25") + "</CATALOG></ROOT>"},
        {"a catalog inside a catalog, and two of them",
         Catalog("<CATALOG>" + Node("10.0.0.26") + "</CATALOG>") + "<CATALOG>" + Node("10.0.0.27") +
             "</CATALOG>"},
        {"nodes inside nodes", Catalog(Node("10.0.0.28", Node("10.0.0.29", Node("10.0.0.30"))))},
        {"nodes as deep as the reader takes them",
         Catalog(Nested("<NODE>" + Key("10.0.1.1"), "</NODE>", catalogfile::kMaxNodeDepth, ""))},
        {"nodes deeper than the reader takes them",
         Catalog(
             Nested("<NODE>" + Key("10.0.1.2"), "</NODE>", catalogfile::kMaxNodeDepth + 1, ""))},
        {"elements as deep as the XML reader takes them",
         Catalog(Nested("<A>", "</A>", 95, Node("10.0.1.3")))},
        {"elements deeper than the XML reader takes them",
         Catalog(Nested("<A>", "</A>", 96, Node("10.0.1.4")))},
        {"an end tag where no element is open ends the reading",
         Catalog(Node("10.0.1.5")) + "</X>" + Catalog(Node("10.0.1.6")) + "<<< &"},
        {"an end tag closed like an empty element is one",
         Catalog("<NODE>" + Key("10.0.1.7") + "</NODE/></NODE>") + "</CATALOG/>"},
        {"a start tag ended by the document", Catalog(Node("10.0.1.8")) + "<CATALOG>"},
        {"an element left open", Catalog(Node("10.0.1.9") + "<NODE>")},
        {"a mismatched end tag", Catalog("<NODE>" + Key("10.0.1.10") + "</KEY>")},
        {"text after the root", Catalog(Node("10.0.1.11")) + "tail"},
        {"text and a lone '<' after the root", Catalog(Node("10.0.1.12")) + "tail<"},
        {"a NUL ends the document", Catalog(Node("10.0.1.13")) + kNul + "<<< &"},
        {"a NUL inside the document", Catalog(Node("10.0.1.14") + kNul + Node("10.0.1.15"))},
        {"attributes, on start and end tags",
         Catalog("<NODE a='1' b=\"2>\"c='3'>" + Key("10.0.1.16") + "</NODE x='y'>")},
        {"an attribute given twice", Catalog("<NODE a='1' a='2'>" + Key("10.0.1.17") + "</NODE>")},
        {"an attribute without quotes", Catalog("<NODE a=1>" + Key("10.0.1.18") + "</NODE>")},
        {"an attribute without a value", Catalog("<NODE a>" + Key("10.0.1.19") + "</NODE>")},
        {"blanks inside tags", Catalog("< NODE >< KEY>10.0.1.20</KEY\n>< /NODE>")},
        {"a slash apart from its '>'", Catalog(Node("10.0.1.30") + "<NODE/ >")},
        {"a blank after the slash of an end tag",
         Catalog("<NODE>" + Key("10.0.1.21") + "</ NODE>")},
        {"a name that starts with a digit", Catalog("<1NODE>" + Node("10.0.1.22") + "</1NODE>")},
        {"names of other scripts", Catalog("<N\xC3\x96"
                                           "DE>" +
                                           Node("10.0.1.23") +
                                           "</N\xC3\x96"
                                           "DE>")},
        {"a document type, whose entities end at their first '>'",
         "<?xml version=\"1.0\"?><!DOCTYPE CATALOG [<!ENTITY x 'y'>]><CATALOG>" +
             Node("10.0.1.24") + "</CATALOG>"},
        {"a comment left open", Catalog(Node("10.0.1.25") + "<!-- open")},
        {"a CDATA section left open", Catalog("<NODE><KEY><![CDATA[10.0.1.26]]</KEY></NODE>")},
        {"a declaration left open", Catalog(Node("10.0.1.27")) + "<?xml "},
        {"a document type left open", Catalog(Node("10.0.1.28")) + "<!DOCTYPE x"},
        {"a declaration that runs into the next", "<?xml " + Catalog(Node("10.0.1.31"))},
        {"a tag the document ends in", Catalog(Node("10.0.1.29")) + "<A"},
    };
    for (const Case& c : cases) {
        // Adds the case's name to a failure, which would otherwise show just the two readings.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ByScan(c.text), ByReader(c.text));
    }
}

// A file arrives a piece at a time: whatever falls on the edge between two pieces (a start
// tag, an end tag, a comment's end, a CDATA section, a reference, a key) is read as a whole.
TEST(CatalogScan, WhatFallsBetweenTwoPiecesIsReadWhole)
{
    test::ScratchDirectory folder{"catalog-scan"};
    const std::string path = CatalogFilePath(folder.String());
    const std::string body = "<!-- a comment -- with dashes --->" + Node("<![CDATA[10.9.0.1]]>") +
                             Node("  &#49;0.9.0.2  ") + Node("10.9.0.3<!-- x -->") +
                             Node("10.9.0.4", Node("10.9.0.5")) + "<NODE a='1'  b=\"2\" >" +
                             Key("\r\n10.9.0.6\r\n") + "</NODE >";
    // Leaves a comment open for the padding to fill, and the tail closes it. The file's length can
    // then vary without changing what is read, so one expected reading serves every shift.
    const std::string head = "<CATALOG><!--";
    // Head and tail together must stay shorter than one piece: the padding is an unsigned
    // difference and would wrap to a huge number.
    const std::string tail = "-->" + body + "</CATALOG>\n";
    const Reading expected = ByReader(head + tail);
    // Ensures that the reader itself finds all six; otherwise the loop could pass by comparing two
    // poor readings.
    ASSERT_EQ(expected.devices.size(), 6u);
    // Every byte of what follows the padding falls once on the edge.
    const std::size_t padding = CatalogBytes::kPieceSize - head.size() - tail.size();
    std::string text;
    // Offset kPieceSize, the first byte of the second piece, holds the tail's last byte at shift 0
    // and its first byte at shift tail.size() - 1. At the last shift it holds the "x", and the
    // tail lies wholly in the second piece.
    for (std::size_t shift = 0; shift <= tail.size(); ++shift) {
        text.assign(head).append(padding + shift, ' ').append("x").append(tail);
        WriteFile(path, text);
        EXPECT_EQ(ByFileScan(path), expected) << "shifted by " << shift;
    }
    // A large file the program wrote: many pieces.
    const std::string large =
        MakeCatalogText({2000, 10, ParseIPAddress(std::string_view("10.4.0.1"))}, kStamp);
    // Guards the purpose of this part: should the made catalog shrink or the piece grow, the file
    // might no longer cross many edges.
    ASSERT_GT(large.size(), 10 * CatalogBytes::kPieceSize);
    WriteFile(path, large);
    const Reading scanned = ByFileScan(path);
    // Compared as a plain truth value, so that a failure does not print thousands of addresses.
    EXPECT_TRUE(scanned == ByReader(large)) << "2,000 devices";
    // Each device has three nodes: under "All Devices", under its type group and in one of the ten
    // collections.
    EXPECT_EQ(scanned.devices.size(), 3u * 2000);
}

// What the reader leaves unread the pass neither reads nor waits on; a file it reads that
// grows past the reader's bound is not taken either.
TEST(CatalogScan, FilesTheReaderLeavesUnreadAreNotRead)
{
    test::ScratchDirectory folder{"catalog-scan"};
    const std::string path = CatalogFilePath(folder.String());
    EXPECT_FALSE(ScanCatalogFile(path, [](std::uint32_t) {})) << "no file";

    fs::create_directory(path);
    EXPECT_FALSE(ScanCatalogFile(path, [](std::uint32_t) {})) << "a folder";
    // The same path is used for every kind of obstacle, so each must be gone before the next is
    // made.
    fs::remove(path);

    {
        // The inner scope ends the pipe's helper before the path is removed and reused.
        test::WatchedFifo fifo(path);
        ASSERT_TRUE(fifo.Made());
        EXPECT_FALSE(ScanCatalogFile(path, [](std::uint32_t) {})) << "a pipe";
        // Opening a pipe for reading normally blocks until a writer comes, so refusing it is not
        // enough: the pass must also not have waited.
        EXPECT_FALSE(fifo.ReaderWaited());
    }
    fs::remove(path);

    // Sparse: the file says how large it is, and is refused unread.
    WriteFile(path, kProgramsFile);
    // One byte past the bound. The front still holds a real catalog, so a pass that began to read
    // before checking the size could tell devices, which the flag below would show.
    fs::resize_file(path, catalogfile::kMaxFileSize + 1);
    bool told = false;
    EXPECT_FALSE(ScanCatalogFile(path, [&told](std::uint32_t) { told = true; })) << "too large";
    EXPECT_FALSE(told) << "nothing of it was read";
    // Cutting off the added bytes restores the very same document. That it is now read shows that
    // the size alone was the reason for the refusal.
    fs::resize_file(path, kProgramsFile.size());
    EXPECT_EQ(ByFileScan(path), ByReader(kProgramsFile));
}

// Names longer than any catalog holds, and a key with a reference longer than any address, are
// beyond the pass: it does not take the document, though the reader may.
TEST(CatalogScan, WhatThePassDoesNotFollowIsNotTaken)
{
    const std::string longName(2000, 'N');
    // The third case turns on the reference: keys padded with 3,000 plain blanks are among the
    // documents the pass must follow in the first test.
    const std::string cases[] = {
        Catalog("<" + longName + ">" + Node("10.5.0.1") + "</" + longName + ">"),
        Catalog("<NODE " + longName + "='1'>" + Key("10.5.0.2") + "</NODE>"),
        Catalog(Node(std::string(2000, ' ') + "&#49;0.5.0.3")),
    };
    for (const std::string& text : cases) {
        // Shows that the document itself is acceptable, so that the refusal below comes from the
        // pass's own limits and not from a slip in the text.
        EXPECT_TRUE(ByReader(text).read);
        EXPECT_FALSE(ByScan(text).read);
    }
}

} // namespace
} // namespace lumo

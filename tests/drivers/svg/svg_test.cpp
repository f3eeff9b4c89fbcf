// The "svg" device's document, byte for byte, and read back by an XML parser
// and by rsvg-convert.
#include <cstdint>
#include <random>

#include "tests/support/pagetest.h"
#include "tests/support/render.h"

using namespace kaltotest;

namespace {

// The end of the page's set-up, and the start of the document's end.
const std::string HEAD =
    "<g fill=\"none\" stroke-width=\"12\" stroke-linecap=\"round\" stroke-linejoin=\"round\" "
    "font-family=\"Courier, monospace\">\n";
// This closes the group HEAD opened, and then the document.
const std::string TAIL = "</g>\n</svg>\n";

class SvgDocument : public PageTest {};

// The page is 297 by 210 mm over a viewBox of 11880 by 8400, so each millimetre is 40 device
// units.
TEST_F(SvgDocument, AnEmptyPageIsTheWholeDocument) {
  start("svg");
  EXPECT_EQ(finish(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"297mm\" height=\"210mm\" "
            "viewBox=\"0 0 11880 8400\">\n" +
                HEAD + TAIL);
}

struct BodyCase {
  Drawing drawing;
  std::string body;
};
void PrintTo(const BodyCase &c, std::ostream *os) { *os << c.drawing.name; }

class SvgBodies : public PageTest, public ::testing::WithParamInterface<BodyCase> {};

// An exact match also shows that connected lines of one colour share a polyline.
TEST_P(SvgBodies, ComeOutByteForByte) {
  start("svg");
  GetParam().drawing.draw();
  EXPECT_EQ(between(HEAD, TAIL), GetParam().body);
}

// Rows count down from the top of the page: device y is row 8400 - y.
INSTANTIATE_TEST_SUITE_P(
    Table, SvgBodies,
    ::testing::Values(
        BodyCase{{"oneline", drawoneline}, "<polyline stroke=\"#ff0000\" points=\"10,8380 300,8000\"/>\n"},
        BodyCase{{"joinedlines", drawjoinedlines},
                 "<polyline stroke=\"#ff0000\" points=\"0,8400 4200,8400 4200,4200\"/>\n"
                 "<polyline stroke=\"#ff0000\" points=\"6300,2100 8400,0\"/>\n"},
        BodyCase{{"colorchanges", drawcolorchanges},
                 "<polyline stroke=\"#ff0000\" points=\"0,8400 10,8400\"/>\n"
                 "<polyline stroke=\"#00ff00\" points=\"10,8400 20,8400 30,8400\"/>\n"
                 "<polyline stroke=\"#010203\" points=\"30,8400 40,8400\"/>\n"},
        BodyCase{{"fillthenline", drawfillthenline},
                 "<polyline stroke=\"#ff0000\" points=\"0,8400 5,8395\"/>\n"
                 "<polygon fill=\"#ff0000\" points=\"10,8390 50,8390 30,8360\"/>\n"
                 "<polyline stroke=\"#ff0000\" points=\"30,8360 0,8400\"/>\n"},
        BodyCase{{"text", drawtext},
                 "<polyline stroke=\"#ff0000\" points=\"90,8200 100,8200\"/>\n"
                 "<text x=\"100\" y=\"8200\" font-size=\"160\" fill=\"#ff0000\" xml:space=\"preserve\">Hi</text>\n"
                 "<text x=\"100\" y=\"8200\" font-size=\"240\" fill=\"#ff0000\" xml:space=\"preserve\">A</text>\n"
                 "<polyline stroke=\"#ff0000\" points=\"100,8200 110,8200\"/>\n"},
        BodyCase{{"clear", drawclear},
                 "<polyline stroke=\"#ff0000\" points=\"0,8400 10,8400\"/>\n"
                 "<polygon fill=\"#ffffff\" points=\"0,8400 11880,8400 11880,0 0,0\"/>\n"}),
    [](const auto &info) { return std::string(info.param.drawing.name); });

// Label text of every kind: what the document holds between the text
// element's tags, and what an XML parser reads there.
struct LabelCase {
  // The label drawn; what the document holds between the text element's tags; and what XPath
  // string() returns for that element.
  const char *name;
  std::string label, written, parsed;
};
void PrintTo(const LabelCase &c, std::ostream *os) { *os << c.name; }

// The UTF-8 bytes of U+FFFD, the replacement character.
const std::string FFFD = "\xEF\xBF\xBD";

class SvgLabels : public PageTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(SvgLabels, AreEscapedAndParseBack) {
  const LabelCase &c = GetParam();
  start("svg");
  font("small");
  penat(0, 0);
  driver().Dstring(c.label.c_str());
  const std::string doc = finish();
  const std::string open = "xml:space=\"preserve\">", close = "</text>";
  // With one label there is one text element, so the first opening and the last closing tag
  // enclose its text.
  const std::size_t from = doc.find(open), to = doc.rfind(close);
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  EXPECT_EQ(doc.substr(from + open.size(), to - from - open.size()), c.written);
  std::string parsed;
  // local-name() matches the element whatever its namespace, and the document declares the SVG
  // one.
  ASSERT_TRUE(xmlstring(path_, "string(//*[local-name()=\"text\"])", &parsed)) << doc;
  EXPECT_EQ(parsed, c.parsed);
}

// Markup and quote characters become entities. Text that already looks like an entity is escaped
// again, so it parses back unchanged. Tab, newline and return become character references that the
// parser keeps. Other C0 controls, which XML 1.0 forbids, become U+FFFD, while DEL passes. In bad
// UTF-8 each byte gives one U+FFFD: two for the truncated case, five for the overlong, three for
// the surrogate, four beyond Unicode. Each of the two noncharacters gives one.
INSTANTIATE_TEST_SUITE_P(
    Table, SvgLabels,
    ::testing::Values(
        LabelCase{"markup", "a<b&c>d", "a&lt;b&amp;c&gt;d", "a<b&c>d"},
        LabelCase{"endtag", "</text><x/>", "&lt;/text&gt;&lt;x/&gt;", "</text><x/>"},
        LabelCase{"cdataend", "]]>", "]]&gt;", "]]>"},
        LabelCase{"quotes", "\"q'", "&quot;q&apos;", "\"q'"},
        LabelCase{"entitylike", "&amp;&#0;", "&amp;amp;&amp;#0;", "&amp;&#0;"},
        LabelCase{"blanks", "t\tl\nc\r  ", "t&#9;l&#10;c&#13;  ", "t\tl\nc\r  "},
        LabelCase{"controls", "\x01x\x1b\x7f", FFFD + "x" + FFFD + "\x7f", FFFD + "x" + FFFD + "\x7f"},
        LabelCase{"utf8", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x96\x8A", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x96\x8A",
                  "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x96\x8A"},
        LabelCase{"latin1byte", "caf\xE9!", "caf" + FFFD + "!", "caf" + FFFD + "!"},
        LabelCase{"truncated", "\xE2\x82", FFFD + FFFD, FFFD + FFFD},
        LabelCase{"overlong", "\xC0\xAF\xE0\x80\xAF", FFFD + FFFD + FFFD + FFFD + FFFD,
                  FFFD + FFFD + FFFD + FFFD + FFFD},
        LabelCase{"surrogate", "\xED\xA0\x80", FFFD + FFFD + FFFD, FFFD + FFFD + FFFD},
        LabelCase{"noncharacter", "\xEF\xBF\xBE\xEF\xBF\xBF", FFFD + FFFD, FFFD + FFFD},
        LabelCase{"beyondunicode", "\xF4\x90\x80\x80", FFFD + FFFD + FFFD + FFFD, FFFD + FFFD + FFFD + FFFD},
        LabelCase{"straycontinuation", "a\x80z", "a" + FFFD + "z", "a" + FFFD + "z"}),
    [](const auto &info) { return std::string(info.param.name); });

// Every byte value, and many labels of random bytes and characters in one
// document: the parser accepts it and rsvg-convert renders it.
TEST_F(SvgDocument, AnyLabelBytesKeepTheDocumentWellFormed) {
  start("svg");
  font("large");
  std::string all;
  // Byte 0 is left out, since it would end the label.
  for (int b = 1; b < 256; b++) all += char(b);
  penat(100, 4000);
  driver().Dstring(all.c_str());
  std::mt19937 random(7);
  // Markup, controls, valid and bad UTF-8 pieces, blanks, and "]" to form "]]>" when runs line up.
  const char pieces[] = "<>&\"'\x01\x0b\x1f\x7f\xC3\xA9\xE2\x82\xAC\xED\xA0\x80\xEF\xBF\xBE\xF0\x9F\x96\x8A\x80\xFF\t\r\n]";
  for (int i = 0; i < 200; i++) {
    std::string label;
    const int n = 1 + int(random() % 24);
    for (int k = 0; k < n; k++) {
      const unsigned r = random();
      // Each byte has an even chance of being a random byte from 1 to 255 or a piece. sizeof
      // pieces - 1 leaves out the string's terminating nul.
      label += r % 2 ? char(1 + r % 255) : pieces[r % (sizeof pieces - 1)];
    }
    penat(100 + i * 50, 100 + i * 30);
    driver().Dstring(label.c_str());
    driver().Dchar(int(label[0]));
  }
  finish();
  std::string count;
  ASSERT_TRUE(xmlstring(path_, "count(//*[local-name()=\"text\"])", &count));
  // 401 is the all-bytes label plus 200 labels and 200 single characters, each in its own text
  // element.
  EXPECT_EQ(count, "401");
  // rsvg-convert must also draw something, not just parse the file.
  EXPECT_TRUE(rendersvg(path_).rendered());
}

// Lines are joined into polylines of at most 1500 points; a longer run goes
// on in a new polyline from where the last one ended.
TEST_F(SvgDocument, ALongRunOfLinesIsCutIntoPolylines) {
  start("svg");
  // There are 1600 connected segments, zigzagging between y 0 and 1. That makes 1601 points on
  // rows 8400 and 8399.
  for (int i = 0; i < 1600; i++) pageline(i, i % 2, i + 1, (i + 1) % 2);
  const std::string body = between(HEAD, TAIL);
  const std::string first = "<polyline stroke=\"#ff0000\" points=\"0,8400 ";
  ASSERT_EQ(body.substr(0, first.size()), first);
  // Searching from 1 skips the first polyline's own tag.
  const std::size_t second = body.find("<polyline", 1);
  ASSERT_NE(second, std::string::npos);
  // No third polyline, so 1601 points take exactly two.
  EXPECT_EQ(body.find("<polyline", second + 1), std::string::npos);
  // The first holds points 0..1499, the second starts at point 1499.
  EXPECT_EQ(body.substr(second - 14, 14), " 1499,8399\"/>\n");
  const std::string next = "<polyline stroke=\"#ff0000\" points=\"1499,8399 1500,8400 ";
  // The next point, 1500, has y 0 and so lies on row 8400.
  EXPECT_EQ(body.substr(second, next.size()), next);
}

}  // namespace

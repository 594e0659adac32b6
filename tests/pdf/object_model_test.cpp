/*
 * Checks the object model's output byte for byte. It covers each kind's direct form, and numbered
 * objects written as references and in indirect form. It also covers stream lengths, dictionary
 * key order, and containers resolving references through an object manager. The escaping, hex,
 * number and date helpers are checked too. Emitted writes an object where it is used, which for a
 * numbered one is a reference; EmittedIndirect writes the numbered definition.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <map>
#include <memory>

#include "pdf/pdf_types.h"
#include "tests/pdf/emit_helpers.h"
#include "tests/support/tools.h"

using pdf_testing::Emitted;
using pdf_testing::EmittedIndirect;

namespace {

// A numbering service over a plain map, standing in for the table.
class MapObjectMgr : public TPdfObjectMgr {
 public:
  // Returns null for a number never assigned, which is what a container gets when resolving an
  // unknown reference.
  TPdfObject* GetObject(int32_t number) const override {
    auto found = objects_.find(number);
    return found == objects_.end() ? nullptr : found->second.get();
  }

 protected:
  // Numbers start at 7 and follow the count held so far, so the first object gets 7; the number is
  // assigned before the map takes ownership.
  void AddOwnedObject(std::unique_ptr<TPdfObject> object) override {
    int32_t number = static_cast<int32_t>(objects_.size()) + 7;
    object->AssignNumber(number);
    objects_[number] = std::move(object);
  }

 private:
  std::map<int32_t, std::unique_ptr<TPdfObject>> objects_;
};

}  // namespace

// Names write blanks, delimiters, '#', control bytes and high bytes as #XX. Texts escape
// parentheses, backslash and control characters. UTF-8 text within code page 1252 becomes single
// bytes, and anything beyond becomes UTF-16 hex after FEFF. Reals keep up to 15 significant digits
// without an exponent, so 57 * 0.01 writes 0.57.
TEST(PdfObjects, EveryKindWritesItsExactBytes) {
  TPdfArray two_numbers;
  two_numbers.Append(std::make_unique<TPdfNumber>(1));
  two_numbers.Append(std::make_unique<TPdfNumber>(2));
  TPdfArray empty_array;
  TPdfDictionary internal_only;
  // Internal entries are stored but never written, so this dictionary emits as empty.
  internal_only.PutInternal("Widths", std::make_unique<TPdfNumber>(5));
  TPdfDictionary dict;
  dict.Put("Type", std::make_unique<TPdfName>("Font"));
  dict.Put("FirstChar", std::make_unique<TPdfNumber>(32));
  TPdfBinary binary;
  binary.Data().WriteString("<00 FF>");

  struct Case {
    const char* what;
    std::unique_ptr<TPdfObject> owned;
    TPdfObject* object;
    std::string bytes;
  };
  Case cases[] = {
      {"null", std::make_unique<TPdfNull>(), nullptr, "null"},
      {"true", std::make_unique<TPdfBoolean>(true), nullptr, "true"},
      {"false", std::make_unique<TPdfBoolean>(false), nullptr, "false"},
      {"number", std::make_unique<TPdfNumber>(842), nullptr, "842"},
      {"negative", std::make_unique<TPdfNumber>(-17), nullptr, "-17"},
      {"int min", std::make_unique<TPdfNumber>(INT32_MIN), nullptr, "-2147483648"},
      {"real", std::make_unique<TPdfReal>(1.5), nullptr, "1.5"},
      {"real no rounding", std::make_unique<TPdfReal>(1.23456), nullptr, "1.23456"},
      {"real 15 digits", std::make_unique<TPdfReal>(57 * 0.01), nullptr, "0.57"},
      {"real whole", std::make_unique<TPdfReal>(-300.0), nullptr, "-300"},
      {"real large", std::make_unique<TPdfReal>(1e20), nullptr, "100000000000000000000"},
      {"real small", std::make_unique<TPdfReal>(1.25e-7), nullptr, "0.000000125"},
      {"name", std::make_unique<TPdfName>("Helvetica"), nullptr, "/Helvetica"},
      {"name blank", std::make_unique<TPdfName>("My Font"), nullptr, "/My#20Font"},
      {"name slash", std::make_unique<TPdfName>("A/B"), nullptr, "/A#2FB"},
      {"name hash", std::make_unique<TPdfName>("#1"), nullptr, "/#231"},
      {"name high byte", std::make_unique<TPdfName>("x\xC8y"), nullptr, "/x#C8y"},
      {"name delimiters", std::make_unique<TPdfName>("%()<>[]{}~!"), nullptr,
       "/#25#28#29#3C#3E#5B#5D#7B#7D~!"},
      {"name control", std::make_unique<TPdfName>(std::string("a\0\x7F", 3)), nullptr, "/a#00#7F"},
      {"text", std::make_unique<TPdfText>("Hello"), nullptr, "(Hello)"},
      {"text parens", std::make_unique<TPdfText>("a(b)\\c"), nullptr, "(a\\(b\\)\\\\c)"},
      {"text controls", std::make_unique<TPdfText>("1\r\n2\t3\b4\f5"), nullptr, "(1\\r\\n2\\t3\\b4\\f5)"},
      {"text empty", std::make_unique<TPdfText>(""), nullptr, "()"},
      {"text umlaut as 1252", std::make_unique<TPdfText>("B\xC3\xA4r \xE2\x82\xAC"), nullptr,
       "(B\xE4r \x80)"},
      {"text beyond 1252", std::make_unique<TPdfText>("\xCE\xA9 \xF0\x9F\x98\x80"), nullptr,
       "<FEFF03A90020D83DDE00>"},
      {"info text ascii", std::make_unique<TPdfText>("Plain (1)", true), nullptr, "(Plain \\(1\\))"},
      {"info text umlaut", std::make_unique<TPdfText>("\xC3\xBC\xE2\x82\xAC", true), nullptr,
       "<FEFF00FC20AC>"},
      {"empty array", nullptr, &empty_array, "[]"},
      {"array", nullptr, &two_numbers, "[1 2 ]"},
      {"internal only", nullptr, &internal_only, "<<\r\n>>"},
      {"dictionary", nullptr, &dict, "<<\r\n/Type /Font\r\n/FirstChar 32\r\n>>"},
      {"binary", nullptr, &binary, "<00 FF>"},
      {"reference", std::make_unique<TPdfVirtualObject>(4), nullptr, "4 0 R"},
  };
  for (auto& c : cases) {
    // A case either owns its object or points at one built above.
    TPdfObject& object = c.object ? *c.object : *c.owned;
    EXPECT_EQ(Emitted(object), c.bytes) << c.what;
  }
}

// -1 is the unnumbered default, and writing a direct object in indirect form is refused with the
// internal-error message.
TEST(PdfObjects, NumberedObjectsWriteReferencesAndIndirectForm) {
  TPdfNumber number(12);
  EXPECT_EQ(number.ObjectKind(), okDirect);
  EXPECT_EQ(number.ObjectNumber(), -1);
  EXPECT_EQ(number.GenerationNumber(), 0);
  try {
    EmittedIndirect(number);
    ADD_FAILURE() << "a direct object was written as a numbered one";
  } catch (const EPdfInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "internal error wrong object type");
  }
  // Once numbered, Emit writes "4 0 R" and EmitIndirect the obj/endobj definition; number 0 makes
  // it direct again.
  number.AssignNumber(4);
  EXPECT_EQ(number.ObjectKind(), okIndirect);
  EXPECT_EQ(Emitted(number), "4 0 R");
  EXPECT_EQ(EmittedIndirect(number), "4 0 obj\r\n12\r\nendobj\r\n");
  number.AssignNumber(0);
  EXPECT_EQ(number.ObjectKind(), okDirect);
  EXPECT_EQ(Emitted(number), "12");

  TPdfVirtualObject reference(9);
  EXPECT_EQ(reference.ObjectKind(), okVirtual);
  EXPECT_THROW(EmittedIndirect(reference), EPdfInvalidOperation);
}

// Length counts exactly the data bytes, and a lone LF follows the data before endstream.
TEST(PdfObjects, StreamsWriteTheirLengthAndNeverClaimCompression) {
  TPdfStream content;
  content.AssignNumber(5);
  const std::string data = "BT\n/F0 10 Tf\n(27 bytes) Tj\n";
  ASSERT_EQ(data.size(), 27u);
  content.Data().WriteString(data);
  EXPECT_EQ(EmittedIndirect(content),
            "5 0 obj\r\n<<\r\n/Length 27\r\n/Filter []\r\n>>\r\nstream\r\n" + data +
                "\nendstream\r\nendobj\r\n");

  TPdfImage image;
  // FlateDecode is dropped from the written Filter while DCTDecode stays, since the data is
  // written uncompressed.
  image.Attributes().LookupArray("Filter")->Append(std::make_unique<TPdfName>("FlateDecode"));
  image.Attributes().LookupArray("Filter")->Append(std::make_unique<TPdfName>("DCTDecode"));
  image.Attributes().Put("Type", std::make_unique<TPdfName>("XObject"));
  const std::string jpeg("\xFF\xD8\0\xFF\xD9", 5);
  image.Data().WriteString(jpeg);
  EXPECT_EQ(Emitted(image), "<<\r\n/Length 5\r\n/Filter [/DCTDecode ]\r\n/Type /XObject\r\n>>"
                            "\r\nstream\r\n" + jpeg + "\nendstream");
}

// Put on an existing key replaces the value and moves the key to the end, so Count ends up after
// Kids.
TEST(PdfDictionary, PutReplacesAndMovesTheKeyToTheEnd) {
  TPdfDictionary dict;
  dict.Put("Type", std::make_unique<TPdfName>("Pages"));
  dict.Put("Count", std::make_unique<TPdfNumber>(0));
  dict.Put("Kids", std::make_unique<TPdfArray>());
  dict.Put("Count", std::make_unique<TPdfNumber>(3));
  ASSERT_EQ(dict.Count(), 3);
  EXPECT_EQ(dict.ElementAt(2).Key(), "Count");
  EXPECT_EQ(dict.LookupNumber("Count")->Value(), 3);
  EXPECT_EQ(Emitted(dict), "<<\r\n/Type /Pages\r\n/Kids []\r\n/Count 3\r\n>>");

  // Removing an absent key does nothing; lookups are case-sensitive, and a typed lookup returns
  // null for a value of another class.
  dict.Remove("Kids");
  dict.Remove("Absent");
  EXPECT_EQ(dict.Count(), 2);
  EXPECT_EQ(dict.Lookup("Kids"), nullptr);
  EXPECT_EQ(dict.Lookup("type"), nullptr) << "keys are case-sensitive";
  EXPECT_EQ(dict.LookupArray("Count"), nullptr) << "a typed lookup of another class";
  EXPECT_EQ(TypeOf(dict), "Pages");
  EXPECT_EQ(TypeOf(TPdfDictionary()), "");

  // Internal entries can be looked up but are left out of the output.
  dict.PutInternal("_Font", std::make_unique<TPdfName>("Arial"));
  EXPECT_EQ(dict.LookupName("_Font")->Value(), "Arial");
  EXPECT_TRUE(dict.ElementAt(2).IsInternal());
  EXPECT_EQ(Emitted(dict), "<<\r\n/Type /Pages\r\n/Count 3\r\n>>");
}

// Adding to the manager numbers the page 7; containers built with the manager store it as a
// reference and resolve it back through GetObject.
TEST(PdfContainers, NumberedObjectsAreHeldAsResolvableReferences) {
  MapObjectMgr table;
  auto* page = table.AddObject(std::make_unique<TPdfDictionary>(&table));
  EXPECT_EQ(page->ObjectNumber(), 7);

  TPdfArray kids(&table);
  kids.Append(*page);
  EXPECT_EQ(Emitted(kids), "[7 0 R ]");
  EXPECT_EQ(kids.ItemAt(0), page);
  EXPECT_EQ(kids.ItemAt(1), nullptr);

  TPdfDictionary holder(&table);
  holder.Put("Parent", *page);
  EXPECT_EQ(holder.LookupDictionary("Parent"), page);
  EXPECT_EQ(Emitted(holder), "<<\r\n/Parent 7 0 R\r\n>>");

  // Without a manager a reference resolves to nothing.
  TPdfArray loose;
  loose.Append(*page);
  EXPECT_EQ(loose.ItemAt(0), nullptr);
  TPdfDictionary loose_dict;
  loose_dict.Put("P", *page);
  EXPECT_EQ(loose_dict.Lookup("P"), nullptr);

  // A numbered object belongs to the table and cannot be owned by a
  // container; a direct one cannot be referred to.
  TPdfNumber unnumbered(1);
  EXPECT_THROW(kids.Append(unnumbered), EPdfInvalidOperation);
  auto numbered = std::make_unique<TPdfNumber>(2);
  numbered->AssignNumber(3);
  EXPECT_THROW(kids.Append(std::move(numbered)), EPdfInvalidOperation);
  // Both refused appends leave the single kid.
  EXPECT_EQ(kids.Count(), 1);
}

// CreateFromNumbers writes each number followed by a blank. FindNameItem and RemoveNameItem match
// case-sensitively and act on the first match only; removal returns false once no match is left.
TEST(PdfArray, NameItemsAreFoundAndRemoved) {
  auto numbers = TPdfArray::CreateFromNumbers(nullptr, {0, 0, 596, 842});
  EXPECT_EQ(Emitted(*numbers), "[0 0 596 842 ]");

  TPdfArray names;
  for (const char* n : {"PDF", "Text", "ImageC", "Text"}) names.Append(std::make_unique<TPdfName>(n));
  EXPECT_EQ(names.FindNameItem("Text"), names.ItemAt(1));
  EXPECT_EQ(names.FindNameItem("text"), nullptr);
  EXPECT_TRUE(names.RemoveNameItem("Text"));
  EXPECT_EQ(Emitted(names), "[/PDF /ImageC /Text ]");
  EXPECT_TRUE(names.RemoveNameItem("Text"));
  EXPECT_FALSE(names.RemoveNameItem("Text"));
  EXPECT_EQ(names.Count(), 2);
}

// WriteText copies the bytes raw, embedded zero included. HasDoubleByteChars is false while every
// character fits code page 1252.
TEST(PdfTextHelpers, EscapesAndHexForms) {
  EXPECT_EQ(EscapeName("Name With Blank"), "Name#20With#20Blank");
  EXPECT_EQ(EscapeText("\xE4(\x01)"), "\xE4\\(\x01\\)");
  EXPECT_EQ(ToHex(std::string("en\0\xFF", 4)), "656E00FF");
  EXPECT_EQ(UnicodeMarker(), "FEFF");
  EXPECT_EQ(ToUtf16Hex("A\xC3\xA4\xE2\x82\xAC"), "004100E420AC");
  EXPECT_FALSE(HasDoubleByteChars("Gr\xC3\xBC\xC3\x9F" "e \xE2\x80\x9E\xE2\x80\x9C \xE2\x82\xAC"));
  EXPECT_TRUE(HasDoubleByteChars("\xE6\x97\xA5"));
  TMemoryStream out;
  WriteText(std::string("a\0b", 3), out);
  EXPECT_EQ(out.Bytes(), std::string("a\0b", 3));
}

// At most two decimals, trailing zeros dropped, no exponent even for 1e300; 12.346 rounds to
// 12.35, and 1.005 gives 1 because its double lies just below 1.005.
TEST(FormatNumber, CutsToTwoDecimalsWithoutExponentOrLocale) {
  struct Case {
    double value;
    std::string text;
  } cases[] = {
      {0, "0"},          {842, "842"},         {10, "10"},           {0.5, "0.5"},
      {2.35, "2.35"},    {0.004, "0"},         {0.006, "0.01"},      {0.57, "0.57"},
      {57 * 0.01, "0.57"}, {12.346, "12.35"},  {1.005, "1"},         {-1.234, "-1.22"},
      {-1.236, "-1.23"}, {-0.004, "0"},        {-0.006, "0"},        {-5, "-4.99"},
      {128 / 255.0, "0.5"}, {1 / 255.0, "0"},  {255 / 255.0, "1"},   {0.85 * 10, "8.5"},
      {21474836.47, "21474836.47"}, {1e12, "1000000000000"},         {-3e9, "-2999999999.99"},
      {1e17, "100000000000000000"},  {1e300, "1" + std::string(300, '0')},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
}

TEST(FormatNumber, IgnoresACommaDecimalSeparator) {
  // The old locale name is copied first, because a later setlocale call may overwrite the string
  // it returned.
  const char* saved = std::setlocale(LC_NUMERIC, nullptr);
  std::string restore = saved ? saved : "C";
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
    MISSING_PREREQUISITE("the locale de_DE.UTF-8 (package locales-all)");
  EXPECT_EQ(FormatNumber(0.5), "0.5");
  TPdfReal real(1.5);
  EXPECT_EQ(Emitted(real), "1.5");
  // EXPECT failures do not stop the test, so the locale is restored after the checks.
  std::setlocale(LC_NUMERIC, restore.c_str());
}

// tm_year counts from 1900 and tm_mon from 0, so month 11 appears as 12 in the digits; no zone
// suffix follows the seconds.
TEST(FormatPdfDate, WritesFourteenDigitsWithoutZone) {
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 11;
  when.tm_mday = 7;
  when.tm_hour = 21;
  when.tm_min = 38;
  when.tm_sec = 58;
  EXPECT_EQ(FormatPdfDate(when), "D:20261207213858");
  // A zeroed tm has tm_mon 0, written as month 01, and unset minutes and seconds write as zeros.
  when = std::tm{};
  when.tm_year = 2001 - 1900;
  when.tm_mday = 2;
  when.tm_hour = 3;
  EXPECT_EQ(FormatPdfDate(when), "D:20010102030000");
}

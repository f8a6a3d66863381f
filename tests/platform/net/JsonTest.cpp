/*
 * Checks the JSON and URL helpers mostly by comparing their output text character for character,
 * so a change in spacing, member order or escaping fails here. The JSON tests go from building and
 * writing documents to parsing them and reading members with fallbacks, and the URL test covers
 * both directions of percent-encoding.
 */
#include "platform/net/Json.h"
#include "platform/net/Url.h"

#include <gtest/gtest.h>

using namespace platform::net;

namespace {

TEST(Json, ObjectsKeepKeysInInsertionOrder)
{
    Json doc;
    doc["documento"] = "OrdemCompraAnimais";
    doc["operacao"] = "insert";
    // The digits become a JSON number: the expected text has 981 without quotes.
    doc["id_integracao"] = NumberFromText("981");
    doc["dados"] = Json {{"codigo_empresa", 1}, {"cnpj", "12.345.678/0001-90"}, {"peso_morto", nullptr}};
    EXPECT_EQ(ToText(doc),
              "{\"documento\":\"OrdemCompraAnimais\",\"operacao\":\"insert\",\"id_integracao\":981,"
              "\"dados\":{\"codigo_empresa\":1,\"cnpj\":\"12.345.678/0001-90\",\"peso_morto\":null}}");
}

TEST(Json, TextsAreEscapedByTheWriter)
{
    Json doc;
    doc["Erro"] = "falhou: \"aspas\" \\ barra\nlinha";
    EXPECT_EQ(ToText(doc), "{\"Erro\":\"falhou: \\\"aspas\\\" \\\\ barra\\nlinha\"}");
    EXPECT_EQ(ParseJsonObject(ToText(doc))["Erro"], doc["Erro"]);
    EXPECT_THROW(ToText(Json("\xff\xfe")), JsonError); // not UTF-8
}

TEST(Json, NumberFromTextAcceptsOnlyNumbers)
{
    EXPECT_EQ(ToText(NumberFromText("123")), "123");
    EXPECT_EQ(ToText(NumberFromText(" -4.5 ")), "-4.5");
    // This value does not fit in 32 bits, yet must come back digit for digit.
    EXPECT_EQ(ToText(NumberFromText("98765432109876")), "98765432109876");
    // The fifth text would close the enclosing object and open another member if it were pasted in
    // unchecked; null and true are valid JSON but not numbers.
    for (const char* bad : {"", "  ", "12a", "1,5", "1}, \"x\": {", "\"1\"", "null", "true"})
        EXPECT_THROW(NumberFromText(bad), JsonError) << bad;
}

TEST(Json, ParsingAndMemberReaders)
{
    Json a = ParseJsonObject(R"({"status":"OK","error":false,"insert_id":15,"dados":[{"id":"9"}]})");
    EXPECT_EQ(TextMember(a, "status"), "OK");
    // insert_id is the number 15 in the document, and TextMember still gives it as text.
    EXPECT_EQ(TextMember(a, "insert_id"), "15");
    EXPECT_EQ(TextMember(a, "missing", "none"), "none");
    EXPECT_EQ(TextMember(a, "dados", "x"), "x"); // not a scalar
    EXPECT_FALSE(BoolMember(a, "error", true));
    EXPECT_TRUE(BoolMember(a, "status", true)); // wrong type: the fallback
    EXPECT_EQ(TextMember(a["dados"][0], "id"), "9");

    EXPECT_THROW(ParseJson("{\"status\": \"OK\""), JsonError);
    EXPECT_THROW(ParseJson("OK"), JsonError);
    EXPECT_THROW(ParseJsonObject("[1,2]"), JsonError);
    EXPECT_NO_THROW(ParseJson("[1,2]"));
}

TEST(Url, EncodeAndDecode)
{
    EXPECT_EQ(UrlEncode("12.345.678/0001-90"), "12.345.678%2F0001-90");
    EXPECT_EQ(UrlEncode("a b&c=d~_"), "a%20b%26c%3Dd~_");
    EXPECT_EQ(UrlEncode("São"), "S%C3%A3o");
    EXPECT_EQ(UrlDecode("S%C3%A3o+Jo%c3%a3o"), "São João");
    // With false as second argument a plus sign stays; by default it becomes a space, as in the
    // line above.
    EXPECT_EQ(UrlDecode("a+b", false), "a+b");
    EXPECT_EQ(UrlDecode("100%"), "100%"); // a malformed escape stays as written
    EXPECT_EQ(UrlDecode("%zz%4"), "%zz%4");
    EXPECT_EQ(UrlDecode(UrlEncode("Ação & cia / 100%")), "Ação & cia / 100%");
}

} // namespace

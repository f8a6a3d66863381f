// The global package as the screens call it: SET_EMPRESA in blocks, GET_EMPRESA and the
// prohibitions inside queries.
#include "tests/support/DbFixture.h"

#include <gtest/gtest.h>

namespace {

using platform::db::Value;

class PkgZepta : public zepta::test::DbTest { };

// NVL turns the NULL of a missing row or an empty column into 0, allowed. `permissoes` reads the
// columns by these aliases.
constexpr const char* kPermissoes =
    "SELECT NVL(zepta.pkg_zepta.get_NO_INSERT,0) NO_INSERT, NVL(zepta.pkg_zepta.get_NO_UPDATE,0) NO_UPDATE, "
    "NVL(zepta.pkg_zepta.get_NO_DELETE,0) NO_DELETE from DUAL";

// Gives insert, update and delete in that order, 1 meaning prohibited. It prepares the query on
// each call, so it sees the form set just before.
std::vector<std::int64_t> permissoes(platform::db::Connection& c)
{
    auto st = c.prepare(kPermissoes);
    EXPECT_TRUE(st.step());
    return {st.value("NO_INSERT").asInteger(), st.value("NO_UPDATE").asInteger(), st.value("NO_DELETE").asInteger()};
}

TEST_F(PkgZepta, CompanyIsPerSessionAndReadWithoutParentheses)
{
    auto& c = db();
    // Before any SET_EMPRESA the company is NULL, not 0.
    EXPECT_TRUE(c.queryValue("select ZEPTA.PKG_ZEPTA.Get_Empresa EMPRESA from dual").isNull());

    auto set = c.prepare("BEGIN ZEPTA.PKG_ZEPTA.SET_EMPRESA(:empresa); END;");
    set.bind("empresa", Value(3.0));
    set.execute();
    EXPECT_EQ(c.queryValue("select ZEPTA.PKG_ZEPTA.Get_Empresa EMPRESA from dual").asInteger(), 3);
    EXPECT_EQ(c.queryValue("SELECT COUNT(*) FROM DUAL WHERE 3 = ZEPTA.PKG_ZEPTA.GET_EMPRESA").asInteger(), 1);
    EXPECT_EQ(c.queryValue("SELECT NVL(zepta.pkg_zepta.get_empresa(), 0) FROM DUAL").asInteger(), 3);

    // The argument is passed by name here, and the new value replaces the 3.
    c.execute("BEGIN ZEPTA.PKG_ZEPTA.SET_EMPRESA(P_CODIGO_EMPRESA => 5); END;");
    EXPECT_EQ(c.queryValue("SELECT ZEPTA.PKG_ZEPTA.GET_EMPRESA FROM DUAL").asInteger(), 5);

    // The same user in a second session gets NULL although the first holds 5: the value belongs to
    // the session, not to the user.
    auto outra = openAsDemo();
    EXPECT_TRUE(outra.queryValue("SELECT ZEPTA.PKG_ZEPTA.GET_EMPRESA FROM DUAL").isNull());
}

TEST_F(PkgZepta, ProhibitionsByUserAndForm)
{
    auto& c = db();
    // No row: NULL, which the permission query reads as allowed.
    EXPECT_TRUE(c.queryValue("SELECT zepta.pkg_zepta.get_NO_INSERT FROM DUAL").isNull());
    EXPECT_EQ(permissoes(c), (std::vector<std::int64_t> {0, 0, 0}));

    // The row with a NULL form is the user's general rule. The next one is for a single form, and
    // the third, all ones, would show up if the user were ignored.
    c.execute("INSERT INTO ZEPTA.PERMISSAO_FORMULARIO (USUARIO, FORMULARIO, NO_INSERT, NO_UPDATE, NO_DELETE) "
              "VALUES ('DEMO', NULL, 1, 0, NULL)");
    c.execute("INSERT INTO ZEPTA.PERMISSAO_FORMULARIO (USUARIO, FORMULARIO, NO_INSERT, NO_UPDATE, NO_DELETE) "
              "VALUES ('DEMO', 'TF_Titulo_Pagar', 0, 1, 1)");
    c.execute("INSERT INTO ZEPTA.PERMISSAO_FORMULARIO (USUARIO, FORMULARIO, NO_INSERT, NO_UPDATE, NO_DELETE) "
              "VALUES ('OUTRO', NULL, 1, 1, 1)");
    EXPECT_EQ(permissoes(c), (std::vector<std::int64_t> {1, 0, 0}));

    // The name matches 'TF_Titulo_Pagar' whatever its case. The form's row replaces the general
    // one instead of adding to it: NO_INSERT is 0 here although the general row has 1.
    c.execute("BEGIN ZEPTA.PKG_ZEPTA.SET_FORMULARIO('TF_TITULO_PAGAR'); END;");
    EXPECT_EQ(permissoes(c), (std::vector<std::int64_t> {0, 1, 1}));

    // This form has no row of its own, so the general one applies again.
    c.execute("BEGIN ZEPTA.PKG_ZEPTA.SET_FORMULARIO('TF_OrdemCompra'); END;");
    EXPECT_EQ(permissoes(c), (std::vector<std::int64_t> {1, 0, 0}));
}

TEST_F(PkgZepta, NlsParametersPutTheSuiteSettingsBack)
{
    auto& c = db();
    // Both settings are moved away first, so the checks below cannot pass on values that were
    // already there.
    c.nls().decimalSeparator = '.';
    c.nls().dateFormat = "YYYY-MM-DD";
    c.execute("BEGIN ZEPTA.SET_NLS_PARAMETERS; END;");
    EXPECT_EQ(c.nls().decimalSeparator, ',');
    EXPECT_EQ(c.nls().dateFormat, "DD/MM/RRRR");
    EXPECT_EQ(c.queryValue("SELECT TO_CHAR(1.5) FROM DUAL").asText(), "1,5");
}

} // namespace

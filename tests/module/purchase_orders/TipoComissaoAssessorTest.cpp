// The adviser's typed commission: the rule over the commission type's method, and the method read
// for an adviser with a fixed-value type, a percentage type and none.
#include "module/purchase_orders/order/U_TipoComissaoAssessor.h"
#include "tests/support/ModuloFixture.h"

#include <gtest/gtest.h>

namespace {

namespace db = platform::db;
using namespace zepta::purchase_orders;

TEST(ComissaoDoAssessor, SoOValorFixoEDigitado)
{
    EXPECT_TRUE(ComissaoDigitada("F"));
    for (const char* metodo : {"P", "", "f", "F "})
        EXPECT_FALSE(ComissaoDigitada(metodo)) << metodo;
}

class ComissaoAssessor : public zepta::test::ModuloTest { };

TEST_F(ComissaoAssessor, MetodoDoTipoDoAssessorDecide)
{
    for (int id : {901, 902, 903})
        db().execute("INSERT INTO ZEPTA_VEN.ENTIDADE (ID_ENTIDADE, NOME) VALUES (:i, 'ASSESSOR')",
                     {{"i", db::Value(id)}});
    // type 1 calculates by a fixed value, type 2 by a percentage; 903 has no commission type
    db().execute("INSERT INTO ZEPTA_PEC.ASSESSOR_PECUARIO (ID_ENTIDADE, ID_TIPO_COMISSAO) VALUES (901, 1)");
    db().execute("INSERT INTO ZEPTA_PEC.ASSESSOR_PECUARIO (ID_ENTIDADE, ID_TIPO_COMISSAO) VALUES (902, 2)");
    EXPECT_EQ(MetodoCalculoComissao(db::Variant(901)), "F");
    EXPECT_TRUE(AssessorDigitaComissao(db::Variant(901)));
    EXPECT_EQ(MetodoCalculoComissao(db::Variant(902)), "P");
    EXPECT_FALSE(AssessorDigitaComissao(db::Variant(902)));
    EXPECT_EQ(MetodoCalculoComissao(db::Variant(903)), "");
    EXPECT_FALSE(AssessorDigitaComissao(db::Variant(903)));
    EXPECT_FALSE(AssessorDigitaComissao(db::Variant()));
}

} // namespace

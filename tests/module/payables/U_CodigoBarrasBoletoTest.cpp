#include "module/payables/banks/U_CodigoBarrasBoleto.h"

#include "module/common/U_FuncoesTexto.h"
#include "platform/sys/DateTime.h"

#include "platform/db/dataset/MemoryDataSet.h"
#include "platform/db/dataset/Query.h"
#include "tests/module/common/BancoFixture.h"
#include "tests/module/common/RecusaImpressa.h"

#include <gtest/gtest.h>

#include <map>

using namespace zepta::payables;
using zepta::Recusa;

namespace {

const std::string kMsgLinha = "Atenção! Linha Digitável Incorreta!\rDac´s da Linha Digitável não conferem!";
const std::string kMsgBarra =
    "Atenção! Código de Barra Incorreto!\rDígito verificador do Código de Barras não confere!";

// The checks refuse in an error dialog, but for the block's length and order, which warn.
Recusa erro(std::string mensagem, std::string foco = {})
{
    return Recusa {std::move(mensagem), platform::ui::MsgDlgType::Error, false, std::move(foco)};
}
Recusa aviso(std::string mensagem, std::string foco = {})
{
    return Recusa {std::move(mensagem), platform::ui::MsgDlgType::Warning, false, std::move(foco)};
}

// Bank slips of several banks: bar code and the typeable line of the same slip. The due-date
// factors 9850 and 9999 come before the factor restarted on 22/02/2025; 1012 and 1200 after it.
struct Boleto {
    const char* banco;
    const char* barra;
    const char* linha;
};
const Boleto kBoletos[] = {
    {"001", "00193373700000001000500940144816060680935031", "00190500954014481606906809350314337370000000100"},
    {"237", "23791985000000123451234512345678901234500000", "23791234541234567890312345000009198500000012345"},
    {"341", "34199101200001500751570000123441234567890000", "34191570070012344123045678900007910120000150075"},
    {"033", "03394120000000999909123456700000123456780101", "03399123475670000012034567801013412000000099990"},
    {"756", "75697999900000010001432101012345670012345001", "75691432120101234567200123450017799990000001000"},
};
// Collection slips: value identifier 6 (modulus 10) and 8 (modulus 11).
const Boleto kArrecadacao[] = {
    {"mod10", "82660000001234500010123456789012345678901234", "826600000010234500010124345678901231456789012345"},
    {"mod11", "85810000010000012345678901234567890123456789", "858100000102000012345679890123456785901234567894"},
};

// The FEBRABAN bank-slip layout of the bar code and of the typeable line.
std::vector<LinhaLeiauteBoleto> leiauteBarra()
{
    return {{1, "CODIGO_BANCO", 1, 3, "BANCO"},      {2, "MOEDA", 4, 1, "MOEDA"},
            {3, "DIGITO_CODIGO_BARRA", 5, 1, "DV"},  {4, "FATOR_VENCIMENTO", 6, 4, "FATOR"},
            {5, "VALOR_DOCUMENTO", 10, 10, "VALOR"}, {6, "CAMPO_LIVRE", 20, 25, "CAMPO LIVRE"}};
}
std::vector<LinhaLeiauteBoleto> leiauteLinha()
{
    return {{1, "CODIGO_BANCO", 1, 3, "BANCO"},        {2, "MOEDA", 4, 1, "MOEDA"},
            {3, "CAMPO_LIVRE", 5, 5, "CAMPO LIVRE"},   {4, "CAMPO_LIVRE", 11, 10, "CAMPO LIVRE"},
            {5, "CAMPO_LIVRE", 22, 10, "CAMPO LIVRE"}, {6, "DIGITO_CODIGO_BARRA", 33, 1, "DV"},
            {7, "FATOR_VENCIMENTO", 34, 4, "FATOR"},   {8, "VALOR_DOCUMENTO", 38, 10, "VALOR"}};
}

std::map<std::string, ValorCampoBoleto> porNome(const DivisaoBoleto& d)
{
    std::map<std::string, ValorCampoBoleto> m;
    for (const auto& c : d.Campos)
        m[c.NomeCampo] = c;
    return m;
}

std::string trocaDigito(std::string s, std::size_t i)
{
    s[i] = s[i] == '9' ? '0' : static_cast<char>(s[i] + 1);
    return s;
}

} // namespace

TEST(CodigoBarrasBoleto, ChecksBarCodesAndTypeableLinesOfSeveralBanks)
{
    for (const Boleto& b : kBoletos) {
        SCOPED_TRACE(b.banco);
        EXPECT_EQ(ConverteLinhaDigitavel(b.linha), b.barra);
        EXPECT_EQ(ConfereCodigoBoleto(b.barra, CodigoBarra), std::nullopt);
        EXPECT_EQ(ConfereCodigoBoleto(b.linha, LinhaDigitavel), std::nullopt);
        // Any one digit changed is caught, by the general digit or by a field digit. The general
        // digit 1 stands for three remainders, so one change of the Bradesco code slips through.
        for (std::size_t i = 0; i < 44; ++i)
            if (std::string(b.banco) != "237" || i != 32) {
                EXPECT_EQ(ConfereCodigoBoleto(trocaDigito(b.barra, i), CodigoBarra), erro(kMsgBarra)) << i;
            }
        for (std::size_t i = 0; i < 47; ++i)
            EXPECT_EQ(ConfereCodigoBoleto(trocaDigito(b.linha, i), LinhaDigitavel), erro(kMsgLinha)) << i;
        // The bar code is no typeable line and the other way round.
        EXPECT_EQ(ConfereCodigoBoleto(b.barra, LinhaDigitavel), erro(kMsgLinha));
    }
    for (const Boleto& b : kArrecadacao) {
        SCOPED_TRACE(b.banco);
        EXPECT_EQ(ConfereCodigoBoleto(b.barra, CodigoBarra), std::nullopt);
        EXPECT_EQ(ConfereCodigoBoleto(b.linha, LinhaDigitavel), std::nullopt);
        EXPECT_EQ(ConfereCodigoBoleto(trocaDigito(b.barra, 3), CodigoBarra), erro(kMsgBarra));
        EXPECT_EQ(ConfereCodigoBoleto(trocaDigito(b.barra, 20), CodigoBarra), erro(kMsgBarra));
        EXPECT_EQ(ConfereCodigoBoleto(trocaDigito(b.linha, 11), LinhaDigitavel), erro(kMsgLinha)); // a block digit
        EXPECT_EQ(ConfereCodigoBoleto(trocaDigito(b.linha, 40), LinhaDigitavel), erro(kMsgLinha));
    }
    // Marks typed in a line are no digits.
    EXPECT_EQ(ConfereCodigoBoleto("00190.50095 40144.816069 06809.350314 3 37370000000100", LinhaDigitavel),
              erro(kMsgLinha));
    EXPECT_EQ(ConfereCodigoBoleto("0019X373700000001000500940144816060680935031", CodigoBarra), erro(kMsgBarra));
}

TEST(CodigoBarrasBoleto, SplitsBarCodeAndLineIntoTheSamePieces)
{
    for (const Boleto& b : kBoletos) {
        SCOPED_TRACE(b.banco);
        const DivisaoBoleto porBarra = DivideCodigoBoleto(b.barra, CodigoBarra, leiauteBarra());
        const DivisaoBoleto porLinha = DivideCodigoBoleto(b.linha, LinhaDigitavel, leiauteLinha());
        ASSERT_TRUE(porBarra.Dividiu) << testing::PrintToString(porBarra.Recusa);
        ASSERT_TRUE(porLinha.Dividiu) << testing::PrintToString(porLinha.Recusa);
        auto x = porNome(porBarra), y = porNome(porLinha);
        const std::string barra = b.barra;
        EXPECT_EQ(x["CODIGO_BANCO"].Texto, b.banco);
        EXPECT_EQ(x["MOEDA"].Texto, "9");
        EXPECT_EQ(x["FATOR_VENCIMENTO"].Texto, barra.substr(5, 4)); // the factor stays text
        EXPECT_EQ(x["CAMPO_LIVRE"].Texto, barra.substr(19, 25));
        EXPECT_DOUBLE_EQ(*x["VALOR_DOCUMENTO"].Numero, std::stod(barra.substr(9, 10)) / 100);
        for (const char* c : {"CODIGO_BANCO", "MOEDA", "DIGITO_CODIGO_BARRA", "FATOR_VENCIMENTO", "CAMPO_LIVRE"})
            EXPECT_EQ(x[c].Texto, y[c].Texto) << c;
        EXPECT_EQ(x["VALOR_DOCUMENTO"].Numero, y["VALOR_DOCUMENTO"].Numero);
    }
    // Factors before and after the restart of 22/02/2025, kept as they stand.
    EXPECT_EQ(porNome(DivideCodigoBoleto(kBoletos[1].barra, CodigoBarra, leiauteBarra()))["FATOR_VENCIMENTO"].Texto,
              "9850");
    EXPECT_EQ(porNome(DivideCodigoBoleto(kBoletos[2].barra, CodigoBarra, leiauteBarra()))["FATOR_VENCIMENTO"].Texto,
              "1012");
}

TEST(CodigoBarrasBoleto, SplitRulesAndRefusals)
{
    const std::string barra = kBoletos[1].barra; // digits 10-19: 0000012345
    struct Caso {
        const char* nome;
        std::string texto;
        TipoLeiauteBoleto tipo;
        std::vector<LinhaLeiauteBoleto> leiaute;
        bool dividiu;
        std::optional<Recusa> recusa;
    };
    const std::string curta = std::string(kBoletos[0].linha);
    const Caso casos[] = {
        {"valor", barra, CodigoBarra, {{1, "VALOR_DOCUMENTO", 10, 10, "VALOR"}}, true, std::nullopt},
        {"sem leiaute", barra, CodigoBarra, {}, false, std::nullopt},
        {"vazio", "", CodigoBarra, leiauteBarra(), false, std::nullopt},
        {"exclamação", "!", CodigoBarra, leiauteBarra(), false, std::nullopt},
        {"linha de 47 contra fim 48",
         curta,
         LinhaDigitavel,
         {{1, "CAMPO_LIVRE", 40, 9, "X"}},
         false,
         erro("Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a parametrização desse banco!\r"
              "Existem campos parametrizados que vão até a posição 48 e o código de barras informado possui apenas 47 "
              "posições.")},
        {"texto curto", barra.substr(0, 30), CodigoBarra, leiauteBarra(), false,
         erro("Atenção! Quantidade de dígitos do Código de Barra é insuficiente para a parametrização desse banco!\r"
              "Existem campos parametrizados que vão até a posição 44 e o código de barras informado possui apenas 30 "
              "posições.")},
        {"dígito errado", trocaDigito(barra, 30), CodigoBarra, leiauteBarra(), false, erro(kMsgBarra)},
        // A layout row may only fill a boleto piece: never a key or an amount of the row.
        {"coluna proibida",
         barra,
         CodigoBarra,
         {{1, "VALOR", 10, 10, "X"}},
         false,
         erro("Nome de Campo Inválido! (VALOR)")},
        {"coluna chave",
         barra,
         CodigoBarra,
         {{1, "ID_TITULO_PAGAR_MODALIDADE", 1, 3, "X"}},
         false,
         erro("Nome de Campo Inválido! (ID_TITULO_PAGAR_MODALIDADE)")},
    };
    for (const Caso& c : casos) {
        const DivisaoBoleto d = DivideCodigoBoleto(c.texto, c.tipo, c.leiaute);
        EXPECT_EQ(d.Dividiu, c.dividiu) << c.nome;
        EXPECT_EQ(d.Recusa, c.recusa) << c.nome;
    }
    EXPECT_DOUBLE_EQ(*DivideCodigoBoleto(barra, CodigoBarra, {{1, "VALOR_DOCUMENTO", 10, 10, "V"}}).Campos[0].Numero,
                     123.45);

    // Two rows of one column join in ORDEM, whatever order they are listed in; a numeric column
    // spread over two rows joins its digits before it is read.
    const DivisaoBoleto d = DivideCodigoBoleto(barra, CodigoBarra,
                                               {{7, "CAMPO_LIVRE", 25, 20, "B"},
                                                {3, "CAMPO_LIVRE", 20, 5, "A"},
                                                {5, "VALOR_DOCUMENTO", 15, 5, "V2"},
                                                {4, "VALOR_DOCUMENTO", 10, 5, "V1"}});
    ASSERT_TRUE(d.Dividiu);
    ASSERT_EQ(d.Campos.size(), 2u);
    EXPECT_EQ(d.Campos[0].NomeCampo, "CAMPO_LIVRE");
    EXPECT_EQ(d.Campos[0].Texto, barra.substr(19, 25));
    EXPECT_DOUBLE_EQ(*d.Campos[1].Numero, 123.45);
}

namespace {

// A modality row with the layout of a bar-code type on the demo database.
class DivisaoBancoTest : public zepta::test::BancoTest {
protected:
    void SetUp() override
    {
        BancoTest::SetUp();
        db().execute("INSERT INTO ZEPTA_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, CODIGO_BARRA_PADRAO)"
                     " VALUES (7, 237, 'BOLETO BRADESCO', 1)");
        int seq = 1;
        for (const auto& l : leiauteBarra())
            insereLeiaute(seq++, l, 0);
        insereLeiaute(seq++, {9, "CAMPO_LIVRE", 5, 5, "CAMPO LIVRE"}, 1);
        db().execute(
            "INSERT INTO ZEPTA_FIN.TITULO_PAGAR_MODALIDADE (ID_TITULO_PAGAR_MODALIDADE, SEQUENCIAL_TITULO_PAGAR,"
            " VALOR, CODIGO_BANCO_MODALIDADE, ID_TIPO_CODBAR, CARTEIRA, NOSSO_NUMERO) VALUES (1, 1, 10, 237, 7, '09', "
            "'123')");
        row.SetDatabaseName("Data_Base");
        row.SQL().SetText("SELECT * FROM ZEPTA_FIN.TITULO_PAGAR_MODALIDADE WHERE ID_TITULO_PAGAR_MODALIDADE = 1");
        row.SetCachedUpdates(true);
        row.Open();
        row.Edit();
    }
    void insereLeiaute(int seq, const LinhaLeiauteBoleto& l, int tipo)
    {
        db().execute("INSERT INTO ZEPTA_FIN.CONFIG_BOLETO (SEQUENCIAL_CONFIG_BOLETO, ORDEM, CODIGO_BANCO, NOME_CAMPO,"
                     " POSICAO, TAMANHO, DESCRICAO, TIPO) VALUES (" +
                     std::to_string(seq) + ", " + std::to_string(l.Ordem) + ", 237, '" + l.NomeCampo + "', " +
                     std::to_string(l.Posicao) + ", " + std::to_string(l.Tamanho) + ", '" + l.Descricao + "', " +
                     std::to_string(tipo) + ")");
    }
    platform::db::Query row;
};

} // namespace

TEST_F(DivisaoBancoTest, SplitsIntoTheRowByTheLayoutOfItsType)
{
    // Rows without a type of their own belong to the bank's default type.
    EXPECT_EQ(LeiauteBoleto(7, CodigoBarra).size(), 6u);
    EXPECT_EQ(LeiauteBoleto(7, LinhaDigitavel).size(), 1u);
    EXPECT_TRUE(LeiauteBoleto(8, CodigoBarra).empty());

    EXPECT_EQ(SetarCodBarraBoleto(row, kBoletos[1].barra, CodigoBarra, "edtCodigo"), std::nullopt);
    EXPECT_EQ(row["CODIGO_BANCO"].AsInteger(), 237);
    EXPECT_EQ(row["FATOR_VENCIMENTO"].AsString(), "9850");
    EXPECT_DOUBLE_EQ(row["VALOR_DOCUMENTO"].AsFloat(), 123.45);
    EXPECT_EQ(row["CAMPO_LIVRE"].AsString(), "1234512345678901234500000");
    EXPECT_EQ(row["CARTEIRA"].AsString(), "09"); // not in the layout: kept
    EXPECT_DOUBLE_EQ(row["VALOR"].AsFloat(), 10);

    // A refused code changes nothing; the refusal puts the focus back on the code.
    const std::string errado = trocaDigito(kBoletos[2].barra, 10);
    EXPECT_EQ(SetarCodBarraBoleto(row, errado, CodigoBarra, "edtCodigo"), erro(kMsgBarra, "edtCodigo"));
    EXPECT_EQ(row["CODIGO_BANCO"].AsInteger(), 237);
    EXPECT_EQ(row["FATOR_VENCIMENTO"].AsString(), "9850");
}

TEST_F(DivisaoBancoTest, GridShowsAndWritesBackTheLayoutFields)
{
    platform::db::MemoryDataSet grade;
    PreparaGradeBoleto(grade, row);
    MontaGradeBoleto(row, CodigoBarra, grade);
    ASSERT_TRUE(grade.Active());
    EXPECT_EQ(grade.RecordCount(), 6);
    std::map<std::string, std::string> valores;
    for (grade.First(); !grade.Eof(); grade.Next())
        valores[grade["NOME_CAMPO"].AsString()] = grade["VALOR_CAMPO"].AsString();
    EXPECT_EQ(valores["CAMPO_LIVRE"], " "); // an empty value shows a single blank
    // The user cannot add grid rows.
    EXPECT_ANY_THROW(grade.Append());
    EXPECT_EQ(grade.RecordCount(), 6);

    ASSERT_EQ(SetarCodBarraBoleto(row, kBoletos[1].barra, CodigoBarra), std::nullopt);
    MontaGradeBoleto(row, CodigoBarra, grade);
    ASSERT_TRUE(grade.Locate("NOME_CAMPO", platform::db::Variant("VALOR_DOCUMENTO")));
    EXPECT_EQ(grade["VALOR_CAMPO"].AsString(), "123,45");
    // An edited value reaches the row when the grid moves on.
    grade.Edit();
    grade["VALOR_CAMPO"].SetAsString("200,5");
    grade.First();
    EXPECT_DOUBLE_EQ(row["VALOR_DOCUMENTO"].AsFloat(), 200.5);
    // A blank value clears the column.
    ASSERT_TRUE(grade.Locate("NOME_CAMPO", platform::db::Variant("FATOR_VENCIMENTO")));
    grade.Edit();
    grade["VALOR_CAMPO"].SetAsString(" ");
    grade.Post();
    SetaValorCampoBoleto(row, grade, true);
    EXPECT_TRUE(row["FATOR_VENCIMENTO"].IsNull());
    EXPECT_TRUE(grade.Eof());

    // No layout rows for the kind, or no type on the row: the grid stays closed.
    MontaGradeBoleto(row, LinhaDigitavel, grade);
    EXPECT_TRUE(grade.Active());
    row["ID_TIPO_CODBAR"].Clear();
    MontaGradeBoleto(row, CodigoBarra, grade);
    EXPECT_FALSE(grade.Active());
}

namespace {

TEST(EntradaBoleto, ContagemEDigitosAoSairOuNoEnter)
{
    const std::string qtdLinha = MsgQuantidadeLinha, qtdBarra = MsgQuantidadeCodigo;
    for (const Boleto& b : kBoletos) {
        SCOPED_TRACE(b.banco);
        const std::string barra = b.barra, linha = b.linha;
        const struct {
            std::string texto;
            TipoLeiauteBoleto tipo;
            std::string recusa; // empty: none
        } casos[] = {
            {barra, CodigoBarra, ""},
            {linha, LinhaDigitavel, ""},
            {trocaDigito(barra, 10), CodigoBarra, kMsgBarra}, // the amount
            {trocaDigito(linha, 40), LinhaDigitavel, kMsgLinha}, // field 5 has no digit of its own
            {trocaDigito(linha, 12), LinhaDigitavel, kMsgLinha},
            {"0" + barra, CodigoBarra, qtdBarra}, // a reader's leading zero too many: 45 digits
            {linha + "0", LinhaDigitavel, qtdLinha},
            {barra.substr(0, 43), CodigoBarra, kMsgBarra}, // short: no padding to pass
            {linha.substr(0, 46), LinhaDigitavel, kMsgLinha},
            {barra, LinhaDigitavel, kMsgLinha}, // a bar code under the line layout
            {barra.substr(0, 20) + "A" + barra.substr(21), CodigoBarra, kMsgBarra},
            {linha.substr(0, 5) + "." + linha.substr(6), LinhaDigitavel, kMsgLinha},
        };
        // Every refusal is an error with the focus back on the code's edit.
        for (const auto& c : casos)
            EXPECT_EQ(ConfereEntradaBoleto(c.texto, c.tipo, "edtCodigo"),
                      c.recusa.empty() ? std::nullopt : std::optional(erro(c.recusa, "edtCodigo")))
                << c.texto;
    }
}

} // namespace

namespace {

// A collection slip's bar code with its general check digit put in place.
std::string arrecadacao(const std::string& semDigito)
{
    const int modulo = semDigito[2] == '6' || semDigito[2] == '7' ? 10 : 11;
    const std::string corpo = semDigito.substr(0, 3) + semDigito.substr(4);
    std::string c = semDigito;
    c[3] = static_cast<char>('0' + zepta::DigitoVerificador(corpo, modulo));
    return c;
}

TEST(ArrecadacaoFEBRABAN, BlocosValorEVencimentoDoCodigo)
{
    namespace sys = platform::sys;
    const double emissao = sys::encodeDate(2025, 1, 10);
    for (const Boleto& b : kArrecadacao) {
        SCOPED_TRACE(b.banco);
        const CodBarFEBRABAN r = LeCodBarFEBRABAN(b.barra, emissao);
        ASSERT_EQ(r.Recusa, std::nullopt);
        const std::string linha = b.linha;
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(r.linhaDigitavelBloco[i], linha.substr(i * 12, 12));
        EXPECT_EQ(LeCodBarFEBRABAN(trocaDigito(b.barra, 20), emissao).Recusa, erro(MsgDigitoArrecadacao));
        EXPECT_EQ(LeCodBarFEBRABAN(std::string("0") + b.barra, emissao).Recusa, erro(MsgQuantidadeCodigo));
        // Each block of the slip's own line passes; one digit changed does not. The refusal puts
        // the focus back on the block.
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(ConfereBlocoLinhaDigitavel(linha.substr(i * 12, 12), linha.substr(0, 12), "edtBloco"),
                      std::nullopt)
                << i;
            EXPECT_EQ(
                ConfereBlocoLinhaDigitavel(trocaDigito(linha.substr(i * 12, 12), 3), linha.substr(0, 12), "edtBloco"),
                erro(MsgDigitoBloco, "edtBloco"))
                << i;
        }
        EXPECT_EQ(ConfereBlocoLinhaDigitavel(linha.substr(12, 11), linha.substr(0, 12), "edtBloco"),
                  aviso(MsgBloco12Digitos, "edtBloco"));
        EXPECT_EQ(ConfereBlocoLinhaDigitavel(linha.substr(12, 12), linha.substr(0, 5), "edtBloco"),
                  aviso(MsgBloco1Primeiro, "edtBloco"));
        EXPECT_EQ(ConfereBlocoLinhaDigitavel("", "", "edtBloco"), std::nullopt);
    }
    EXPECT_DOUBLE_EQ(LeCodBarFEBRABAN(kArrecadacao[0].barra, emissao).Valor, 123.45);
    EXPECT_DOUBLE_EQ(LeCodBarFEBRABAN(kArrecadacao[1].barra, emissao).Valor, 1000);

    // The due date heads the free field: from position 24 on segment 6, from 20 on the others;
    // one before the title's emission, or no date at all, gives none.
    const struct {
        std::string codigo;
        double vencimento;
    } datas[] = {
        {arrecadacao("86600000001234512345678202502150000000000000"), sys::encodeDate(2025, 2, 15)},
        {arrecadacao("86600000001234512345678202412310000000000000"), 0},
        {arrecadacao("86600000001234512345678202513150000000000000"), 0},
        {arrecadacao("82600000001234500012025021012345678901234567"), sys::encodeDate(2025, 2, 10)},
        {arrecadacao("82600000001234500012025011012345678901234567"), sys::encodeDate(2025, 1, 10)},
        {arrecadacao("82600000001234500010000000012345678901234567"), 0},
    };
    for (const auto& d : datas) {
        ASSERT_EQ(d.codigo.size(), 44u);
        const CodBarFEBRABAN r = LeCodBarFEBRABAN(d.codigo, emissao + 0.6);
        EXPECT_EQ(r.Recusa, std::nullopt) << d.codigo;
        EXPECT_EQ(r.DataVencimento, d.vencimento) << d.codigo;
    }
    EXPECT_EQ(LeCodBarFEBRABAN("8266000000123450001012345678901234567890123X", emissao).Recusa,
              erro(MsgDigitoArrecadacao));
    EXPECT_EQ(LeCodBarFEBRABAN("826600000012345", emissao).Recusa, erro(MsgDigitoArrecadacao));
}

} // namespace

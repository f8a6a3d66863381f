// The older Bradesco list and the HSBC list around the page: per code, for a choice on a new or a
// stored row and for the set-up as the screen shows the row, the value edit, the HSBC agency and
// account, the controls shown, the values written and the payee-bank default and exit.
#include "module/payables/modality/ModalidadeListasFixas.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace zepta::payables;

// Each moment stands for a pair of flags that the loop works out: LfNova is choice and new row,
// LfGuardada choice on a stored row, LfMostra display of a stored row, LfMostraNova display of a
// new one. The numeric value also appears in failure messages, so reordering changes what those
// messages mean.
enum MomentoListaFixa { LfNova, LfGuardada, LfMostra, LfMostraNova };

// Rows fill this struct by position. A new field belongs at the end with a default; put in the
// middle, it would shift the later values of the longer rows. A row that needs a late field has to
// spell out the defaults before it, as in {}, {}, -1, "", 2, "", true.
struct CasoListaFixa {
    const char* Lista;
    const char* Codigo;
    MomentoListaFixa Momento;
    // Three states: open, closed, or not decided by the code. An unset optional never equals one
    // holding false, so "leave alone" and "close" can't pass for each other.
    std::optional<bool> Valor, Agencia, Conta;
    // The whole map is compared, so a column missing here must not be written at all.
    std::map<std::string, std::string> Escritas; // column -> value ("" emptied)
    // Also compared whole: an empty map means the result may not touch any control.
    std::map<std::string, bool> Visiveis = {};
    // Page 0 is a real page, hence -1 for unset.
    int Pagina = -1; // -1: the page set-up's
    std::string Titulo = "";
    int PaginaSaida = -1;
    std::string Padrao = "";
    bool SoComBanco = false;
    // An input, unlike the expectations above it: it is passed to the call as the current bank.
    // Only the HSBC "31" rows set it.
    std::string Banco = "";
};

constexpr std::optional<bool> lfS = true, lfN = false, lfI = std::nullopt;

// Table-driven: one call per row with its whole result compared, then a second pass over list and
// code pairs that must come back as not known, each tried both as a choice and as a display.
TEST(ModalidadeListasFixas, EfeitosPorCodigoNaEscolhaEAoMostrar)
{
    // Expected only when an HSBC code from 01 to 07 is chosen; codes 30, 31 and 34 and every HSBC
    // display row leave these columns out.
    const std::map<std::string, std::string> inss = {{"CODIGO_PARAMETRO_PAG_INSS", ""},
                                                     {"ID_PARAMETRO_PAGAMENTO_INSS", ""}};
    // Takes the first map by value so the shared one stays unchanged. insert keeps the existing
    // entry when a key is repeated; here the keys differ, so TIPO_CONTA plus the two INSS columns
    // gives three writes.
    auto com = [](std::map<std::string, std::string> a, const std::map<std::string, std::string>& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    // Same four controls as tempoReal with the opposite flags. Both sets name the hidden controls
    // too, so changing between codes 01 and 05 leaves nothing over from the previous code.
    const std::map<std::string, bool> credito = {
        {"Label45", true}, {"WimbelRadioGroup5", true}, {"Label3", false}, {"WimbelDBDateTimeEdit1", false}};
    const std::map<std::string, bool> tempoReal = {
        {"Label45", false}, {"WimbelRadioGroup5", false}, {"Label3", true}, {"WimbelDBDateTimeEdit1", true}};
    const std::map<std::string, bool> horaDoc = {{"lblWimbelDBDateTimeEdit4", true}, {"WimbelDBDateTimeEdit4", true}};
    const std::map<std::string, bool> semHoraDoc = {{"lblWimbelDBDateTimeEdit4", false},
                                                    {"WimbelDBDateTimeEdit4", false}};
    // The 01 rows separate the two flags: INSTRUCAO is emptied on a choice, new or stored, while
    // TIPO_DOCUMENTO gets "05" on a new row, chosen or shown. For 07, CAMPO_LIVRE needs both. The
    // row with " 05" expects a leading blank in the code to make no difference.
    const CasoListaFixa casos[] = {
        // Bradesco, older layout.
        {"DBComboBox1", "01", LfNova, lfS, lfI, lfI, {{"INSTRUCAO", ""}, {"TIPO_DOCUMENTO", "05"}}, credito},
        {"DBComboBox1", "01", LfGuardada, lfS, lfI, lfI, {{"INSTRUCAO", ""}}, credito},
        {"DBComboBox1", "01", LfMostra, lfS, lfI, lfI, {}, credito}, // the instruction stays
        {"DBComboBox1", "01", LfMostraNova, lfS, lfI, lfI, {{"TIPO_DOCUMENTO", "05"}}, credito},
        {"DBComboBox1", "02", LfNova, lfN, lfI, lfI, {}},
        {"DBComboBox1", "02", LfMostra, lfN, lfI, lfI, {}},
        {"DBComboBox1", "03", LfGuardada, lfS, lfI, lfI, {}, semHoraDoc},
        {"DBComboBox1", "05", LfNova, lfS, lfI, lfI, {}, tempoReal},
        {"DBComboBox1", " 05", LfMostra, lfS, lfI, lfI, {}, tempoReal},
        {"DBComboBox1", "07", LfNova, lfN, lfI, lfI, {{"CAMPO_LIVRE", "C"}}, horaDoc},
        {"DBComboBox1", "07", LfGuardada, lfN, lfI, lfI, {}, horaDoc},
        {"DBComboBox1", "07", LfMostraNova, lfN, lfI, lfI, {}, horaDoc}, // no free field as it is shown
        {"DBComboBox1", "08", LfNova, lfS, lfI, lfI, {}, horaDoc},
        {"DBComboBox1", "31", LfNova, lfN, lfI, lfI, {}, {}, -1, "", 2, "", true},
        {"DBComboBox1", "31", LfMostra, lfN, lfI, lfI, {}, {}, -1, "", 2, "", true},
        // HSBC: credit page 0, boleto page 1.
        {"DBComboBox2",
         "01",
         LfNova,
         lfS,
         lfS,
         lfS,
         com({{"TIPO_CONTA", "1"}}, inss),
         {},
         0,
         "Crédito em Conta Corrente",
         0,
         "399"},
        {"DBComboBox2", "01", LfGuardada, lfS, lfS, lfS, inss, {}, 0, "Crédito em Conta Corrente", 0, "399"},
        // As it is shown: no bank default, no exit.
        {"DBComboBox2", "01", LfMostra, lfS, lfS, lfS, {}, {}, 0, "Crédito em Conta Corrente"},
        {"DBComboBox2", "02", LfGuardada, lfI, lfS, lfN, inss, {}, 0, "Crédito Administrativo", 0, "399"},
        {"DBComboBox2", "02", LfMostra, lfS, lfS, lfN, {}, {}, 0, "Crédito Administrativo"}, // editable as it is shown
        {"DBComboBox2", "03", LfNova, lfS, lfS, lfS, inss, {}, 0, "DOC - Documento de Ordem de Crédito"}, // no bank
        {"DBComboBox2",
         "05",
         LfGuardada,
         lfS,
         lfN,
         lfS,
         com({{"TIPO_CONTA", "2"}}, inss),
         {{"WimbelRadioGroup5", false}},
         0,
         "Crédito em Conta Poupança",
         0,
         "399"},
        {"DBComboBox2",
         "05",
         LfMostra,
         lfS,
         lfN,
         lfS,
         {},
         {{"WimbelRadioGroup5", false}},
         0,
         "Crédito em Conta Poupança"},
        {"DBComboBox2", "07", LfNova, lfI, lfN, lfN, inss, {}, 0, "Emissão de Cheque Salário", 0, "399"},
        {"DBComboBox2", "34", LfNova, lfI, lfN, lfN, {}, {}, 0, "Arrecadação de Tributos Federeais", 0, "399"},
        {"DBComboBox2", "34", LfMostra, lfI, lfN, lfN, {}, {}, 0, "Arrecadação de Tributos Federeais"},
        {"DBComboBox2",
         "30",
         LfGuardada,
         lfI,
         lfI,
         lfI,
         {{"TIPO_CONTA", "1"}},
         {},
         1,
         "Liquidação de Títulos em Carteira de Cobrança no HSBC",
         1,
         "399"},
        {"DBComboBox2",
         "30",
         LfMostra,
         lfI,
         lfI,
         lfI,
         {},
         {},
         1,
         "Liquidação de Títulos em Carteira de Cobrança no HSBC",
         1,
         "",
         true},
        // The HSBC's own bank is emptied, another bank stays; shown, the caption is the shorter one.
        {"DBComboBox2",
         "31",
         LfNova,
         lfI,
         lfI,
         lfI,
         {{"CODIGO_BANCO_FORNECEDOR", ""}, {"TIPO_CONTA", "1"}},
         {},
         1,
         "Liquidação de Títulos em Carteira de Cobrança em outros Bancos",
         -1,
         "",
         false,
         "399"},
        {"DBComboBox2",
         "31",
         LfGuardada,
         lfI,
         lfI,
         lfI,
         {{"TIPO_CONTA", "1"}},
         {},
         1,
         "Liquidação de Títulos em Carteira de Cobrança em outros Bancos",
         -1,
         "",
         false,
         "237"},
        {"DBComboBox2",
         "31",
         LfMostra,
         lfI,
         lfI,
         lfI,
         {},
         {},
         1,
         "Liquidação de Títulos em Carteira em outros Bancos",
         1,
         "",
         true,
         "399"},
    };
    for (const CasoListaFixa& c : casos) {
        const bool escolha = c.Momento == LfNova || c.Momento == LfGuardada;
        const bool nova = c.Momento == LfNova || c.Momento == LfMostraNova;
        const AjusteListaFixa a = AjustaListaFixa(c.Lista, c.Codigo, escolha, nova, c.Banco);
        const std::string onde = std::string(c.Lista) + " " + c.Codigo + " " + std::to_string(c.Momento);
        // ASSERT ends the whole test here, as the other fields mean nothing for an unknown code;
        // the EXPECT checks below carry on and report every difference in the row.
        ASSERT_TRUE(a.Conhecida) << onde;
        EXPECT_EQ(a.ValorEditavel, c.Valor) << onde;
        EXPECT_EQ(a.AgenciaAberta, c.Agencia) << onde;
        EXPECT_EQ(a.ContaAberta, c.Conta) << onde;
        std::map<std::string, std::string> escritas;
        for (const EscritaForma& w : a.Escritas) {
            // emplace reports false when the column is already there, so writing one column twice
            // fails instead of the second value being dropped unseen. value_or turns a write
            // without a value into "", the form the table uses.
            EXPECT_TRUE(escritas.emplace(w.Coluna, w.Valor.value_or("")).second) << onde << " " << w.Coluna;
            // The map keeps only column and value, so the two flags have to be checked here, on
            // each write.
            EXPECT_FALSE(w.DoFornecedor || w.SoSeVazio) << onde;
        }
        EXPECT_EQ(escritas, c.Escritas) << onde;
        std::map<std::string, bool> visiveis(a.Visiveis.begin(), a.Visiveis.end());
        EXPECT_EQ(visiveis, c.Visiveis) << onde;
        // Tests presence, not value: page 0 gives 0, and only an unset page gives -1.
        EXPECT_EQ(a.Pagina ? static_cast<int>(*a.Pagina) : -1, c.Pagina) << onde;
        EXPECT_EQ(a.Titulo, c.Titulo) << onde;
        EXPECT_EQ(a.PaginaSaida ? static_cast<int>(*a.PaginaSaida) : -1, c.PaginaSaida) << onde;
        EXPECT_EQ(a.BancoPadrao, c.Padrao) << onde;
        // In the table this is true only together with an exit page and no default bank, as in
        // Bradesco "31" with exit page 2.
        EXPECT_EQ(a.SaidaSoComBanco, c.SoComBanco) << onde;
    }
    // The DDA item, the HSBC blank, an unknown or empty code and the other lists: nothing here.
    for (const auto& [lista, codigo] :
         std::vector<std::pair<const char*, const char*>> {{"DBComboBox1", "30"},
                                                           {"DBComboBox1", "99"},
                                                           {"DBComboBox2", ""},
                                                           {"DBComboBox2", "0"},
                                                           {"DBComboBox1", ""},
                                                           {"dbFormaLancamentoItau", "01"},
                                                           {"DBCBFormaLancamentoBradesco", "01"}})
        for (bool escolha : {true, false})
            EXPECT_FALSE(AjustaListaFixa(lista, codigo, escolha, true, "399").Conhecida) << lista << " " << codigo;
}

} // namespace

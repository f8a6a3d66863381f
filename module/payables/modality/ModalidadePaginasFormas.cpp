/*
 * Works out what picking a form of payment does to a payment row, without changing the row: the
 * answer is an ordered list of column writes plus a code, a message and flags. One table, built on
 * first use, gives for each list name its captions, codes and effects, and a family that selects
 * the rules around them. Captions, code lookups, emptied columns and new-row defaults are read
 * from that same table, so they agree by position and code. A choice gathers the family's defaults
 * before the item's effects. A column can therefore appear twice, and the writes have to be
 * applied in order for the later one to stand.
 */
#include "module/payables/modality/ModalidadePaginasFormas.h"

#include "module/payables/modality/ModalidadePaginas.h"

#include "platform/sys/Documents.h"
#include "platform/sys/Text.h"

#include <map>
#include <set>

namespace zepta::payables {

namespace sys = platform::sys;

// Goes out with TituloSomenteSantander when the first Santander item is chosen for a row whose
// payee bank is not 33. The same choice also writes 33, so the text informs and does not block.
const char* const MsgSomenteSantander = "Atenção !\r\n\r\nÉ necessário que o fornecedor, possua uma conta no Banco "
                                        "Santander para efetuar o pagamento!!";
const char* const TituloSomenteSantander = ".:: Somente Transferência Bancária ::.";
// Set without a caption of its own, for Santander forms outside the small set checked at the end
// of EscolheFormaLancamento.
const char* const MsgObservacaoSantander = "Atenção! O Título possui observação Pagamento Eletrônico e a Modalidade "
                                           "selecionada não permite o envio.\r\nPor Favor verificar.";

namespace {

// A value an item writes: always, or only while the row is being inserted.
struct Efeito {
    // Only the pointer is kept, here and in the other text fields, so they must point at literals
    // or other text that outlives the table.
    const char* Coluna;
    const char* Valor = nullptr; // nullptr: emptied
    // When true, escreve drops the entry unless the row is being inserted, so a default never
    // overwrites what an existing row already holds.
    bool SoNovaLinha = false;
    // Supplier column to take the value from. It travels with a null Valor, so code looking for
    // emptied columns must test this field too, or a copied PIX key would pass for a cleared one.
    const char* DoFornecedor = nullptr;
};
using Efeitos = std::vector<Efeito>;

// The place of an item in its list matters as much as its code: EscolheFormaLancamento receives a
// position, and some of its rules test positions directly. An empty Codigo marks an item that
// chooses nothing.
struct Item {
    const char* Titulo;
    const char* Codigo;
    Efeitos Valores = {};
};

// Keeps the left operand's entries ahead of the right's, which decides the order in which the
// writes come out. The left side is taken by value, so the shared groups below are never altered.
Efeitos operator+(Efeitos a, const Efeitos& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each entry gets a null Valor and SoNovaLinha false, so these columns are emptied on existing
// rows as well as new ones.
Efeitos vazios(std::initializer_list<const char*> colunas)
{
    Efeitos e;
    for (const char* c : colunas)
        e.push_back({c});
    return e;
}
// Written on every row, so it replaces a value the user may have typed; use nova for a mere
// default.
Efeito val(const char* coluna, const char* valor) { return {coluna, valor}; }
// The third member, SoNovaLinha, is what limits this value to a row being inserted.
Efeito nova(const char* coluna, const char* valor) { return {coluna, valor, true}; }

// Must stay defined before bancoDoFavorecido, which copies it: constants of one source file are
// initialised from top to bottom, and the other order would copy a vector not yet built.
const Efeitos contaEDigitos = vazios(
    {"CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"});
// Leaves the branch columns alone, unlike contaEDigitos, for forms that still need the payee's
// branch.
const Efeitos soConta = vazios({"CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"});
const Efeitos contribuinte = vazios({"TIPO_CONTRIBUINTE", "ID_CONTRIBUINTE"});
// Emptied by the family rules in EscolheFormaLancamento, not by single items, so
// ColunasEsvaziadasPelaForma does not report these two columns.
const Efeitos pagamentoInss = vazios({"CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"});
// Adds the payee's bank number and name to the four branch and account columns, six in all, for
// forms that use no bank account of the payee.
const Efeitos bancoDoFavorecido = vazios({"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO"}) + contaEDigitos;
// PIX transfer: the supplier's key while the row has none, no account, no QR code.
const Efeitos pixTransferencia =
    Efeitos {{"CHAVE_PIX", nullptr, false, "CHAVE_PIX"}, {"TIPO_CHAVE", nullptr, false, "TIPO_CHAVE"}} +
    bancoDoFavorecido + vazios({"PIX_QRCODE"});
// PIX QR code: neither account nor key.
const Efeitos pixQrCode = bancoDoFavorecido + vazios({"TIPO_CHAVE", "CHAVE_PIX"});

// How a list differs around its items.
enum class Membro { Bradesco, Itau, Real, Unibanco, Citibank, Santander, Brasil, SoCodigo };

// Familia picks the defaults and surrounding rules, while Itens holds what is particular to one
// form. A new family needs a case in novaLinhaDaLista and a look at each family test in
// EscolheFormaLancamento.
struct Lista {
    Membro Familia;
    std::vector<Item> Itens;
};

// Keyed by the name of the list. A code means something only within its list: "05" is a savings
// credit for Itaú but DARF Simples for Unibanco. Adding or moving items shifts positions, which
// breaks the Santander test for position 0 and the Real range 5 to 14 unless those are changed
// too.
const std::map<std::string, Lista>& listas()
{
    static const std::map<std::string, Lista> l = {
        // Each Bradesco caption but those of positions 12, 16, 17 and 18 ends with a tab, and so
        // is stored.
        {"DBCBFormaLancamentoBradesco",
         {Membro::Bradesco,
          {{"Cadastro de favorecidos \t", "99"},
           {"Cartão Salário\t", "04"},
           {"Cheque Pagamento / Administrativo\t", "02", contaEDigitos},
           {"Crédito em Conta Corrente\t", "01"},
           {"Crédito em Conta Poupança\t", "05"},
           {"Débito em Conta Corrente\t", "50"},
           {"Depósito Judicial em Conta Corrente\t", "71"},
           {"Depósito Judicial em Poupança\t", "72"},
           {"DOC/TED\t", "03"},
           {"Extrato de Conta Corrente\t", "40"},
           {"Extrato de Conta Investimento\t", "73"},
           {"Extrato para Gestão de Caixa\t", "70"},
           {"Liquidação de Títulos do Próprio Banco", "30"},
           {"OP à Disposição\t", "10"},
           {"Pagamento com Autenticação\t", "20"},
           {"Pagamento de Contas e Tributos com Código de Barras\t", "11"},
           {"Pagamento de Títulos de Outros Bancos", "31"},
           {"Pix QR-CODE", "47", pixQrCode},
           {"Pix Transferência", "45", pixTransferencia},
           {"TED - Mesma Titularidade \t", "43"},
           {"TED - Outra Titularidade \t", "41"},
           {"TED para Transferência de Conta Investimento\t", "44"},
           {"Tributo - DARF Normal\t", "16"},
           {"Tributo - DARF Simples\t", "18"},
           {"Tributo - DARJ\t", "21"},
           {"Tributo - DPVAT\t", "27"},
           {"Tributo - GARE-SP DR\t", "23"},
           {"Tributo - GARE-SP ICMS\t", "22"},
           {"Tributo - GARE-SP ITCMD\t", "24"},
           {"Tributo - GPS (Guia da Previdência Social)\t", "17"},
           {"Tributo - IPTU - Prefeituras\t", "19"},
           {"Tributo - IPVA\t", "25"},
           {"Tributo - Licenciamento\t", "26"}}}},
        {"dbFormaLancamentoItau",
         {Membro::Itau,
          {{"CRÉDITO EM CONTA CORRENTE NO ITAÚ", "01"},
           {"CHEQUE PAGAMENTO/ADMINISTRATIVO", "02", contaEDigitos},
           {"DOC \"C\"", "03"},
           {"CRÉDITO EM CONTA POUPANÇA NO ITAÚ", "05"},
           {"CRÉDITO EM CONTA CORRENTE DE MESMA TITULARIDADE", "06"},
           {"DOC \"D\"", "07"},
           {"ORDEM DE PAGAMENTO À DISPOSIÇÃO", "10", contaEDigitos},
           {"PAGAMENTO DE CONCESSIONÁRIAS", "13"},
           {"DARF NORMAL", "16"},
           {"GPS - GUIA DA PREVIDÊNCIA SOCIAL", "17"},
           {"DARF SIMPLES", "18"},
           {"IPTU", "19"},
           {"GARE - SP ICMS", "22"},
           {"IPVA", "25"},
           {"DPVAT", "27"},
           {"GR-PR - COM CÓDIGO DE BARRAS", "28"},
           {"PAGAMENTO DE TÍTULOS EM COBRANÇA NO ITAÚ", "30"},
           {"PAGAMENTO DE TÍTULOS EM COBRANÇA EM OUTROS BANCOS", "31"},
           {"TED - OUTRO TITULAR", "41"},
           {"TED - MESMO TITULAR", "43"},
           {"CARTÃO SALÁRIO", "60"},
           {"PIX TRANSFERÊNCIA", "45", pixTransferencia},
           {"PIX QR-CODE", "47", pixQrCode}}}},
        {"dbFormaLancamentoReal",
         {Membro::Real,
          {{"Crédito em Conta Corrente", "01", Efeitos {val("CODIGO_BANCO_FORNECEDOR", "356")} + contribuinte},
           {"Cheque Pagamento / Administrativo", "02", soConta + contribuinte},
           {"DOC / TED", "03", contribuinte},
           {"Recibo (OP à Disposição)", "10", Efeitos {val("CODIGO_BANCO_FORNECEDOR", "356")} + soConta + contribuinte},
           {"Pagamento de Contas e Tributos com Código de Barras", "11", {nova("FINALIDADE_DOC", "22")}},
           {"Tributo - DARF Normal", "16", {nova("FINALIDADE_DOC", "22")}},
           {"Tributo - GPS (Guia da Previdência Social)", "17", {nova("FINALIDADE_DOC", "22")}},
           {"Tributo - DARF Simples",
            "18",
            {nova("FINALIDADE_DOC", "22"), nova("CODIGO_RECEITA_TRIBUTO", "6106"),
             nova("VALOR_RECEITA_BRUTA_ACUMULADA", "0")}},
           {"Pagamento com Autenticação", "20"},
           {"Tributo - GARE SP ICMS", "22", {nova("FINALIDADE_DOC", "22")}},
           {"Tributo - GARE SP DR", "23", {nova("FINALIDADE_DOC", "22")}},
           {"Tributo - GARE SP ITCMD", "24", {nova("FINALIDADE_DOC", "22")}},
           {"Tributo - IPVA SP", "25", {nova("FINALIDADE_DOC", "22")}},
           {"Tributo - Licenciamento SP", "26", {val("FINALIDADE_DOC", "22")}},
           {"Tributo - DPVAT SP", "27", {val("FINALIDADE_DOC", "22"), val("NUMERO_PARCELA_NOTIFICACAO", "5")}},
           {"Liquidação de Títulos do Próprio Banco", "30", {val("FINALIDADE_DOC", "98")}},
           {"Pagamento de Títulos de Outros Bancos", "31", Efeitos {val("FINALIDADE_DOC", "98")} + contribuinte},
           {"TED - Outra Titularidade", "41", contribuinte},
           {"TED - Mesma Titularidade", "43", contribuinte}}}},
        {"dbFormaLancamentoUnb",
         {Membro::Unibanco,
          {{"Crédito em Conta Corrente de Outros Bancos (DOC / TED)", "01",
            Efeitos {nova("FINALIDADE_DOC", "2")} + contribuinte},
           {"Crédito em Conta Corrente do Unibanco", "02",
            Efeitos {nova("FINALIDADE_DOC", "2"), nova("CODIGO_COMPENSACAO", "5"),
                     val("CODIGO_BANCO_FORNECEDOR", "409")} +
                contribuinte},
           {"OCT (Ordem de Créd. por Teleprocessamento)/Cobrança Especial", "03",
            Efeitos {{"FINALIDADE_DOC"}, val("CODIGO_BANCO_FORNECEDOR", "409")} + contribuinte},
           {"Ordem Pagamento/Cheque Administrativo", "04",
            Efeitos {val("CODIGO_BANCO_FORNECEDOR", "409"), nova("FINALIDADE_DOC", "7")} + contribuinte},
           {"Liquidação de Títulos do Próprio Banco", "30", contribuinte},
           {"Pagamento de Títulos de Outros Bancos", "31", Efeitos {val("FINALIDADE_DOC", "9")} + contribuinte},
           {"Tributo - DARF Simples",
            "05",
            {val("TIPO_CONTRIBUINTE", "1"), val("FINALIDADE_DOC", "6"), nova("CODIGO_RECEITA_TRIBUTO", "6106")}},
           {"Tributo - DARF Normal", "06", {val("TIPO_CONTRIBUINTE", "1"), val("FINALIDADE_DOC", "6")}},
           {"Tributo - GPS (Guia da Previdência Social)",
            "07",
            {val("TIPO_CONTRIBUINTE", "1"), val("FINALIDADE_DOC", "6")}}}}},
        {"dbFormaLancamentoCtb",
         {Membro::Citibank,
          {{"DOC COMPE", "071"},
           {"Transf. de fundos de uma conta Citibank para outra conta Citibank", "072"},
           {"Cheque administrativo", "073"},
           {"Pagamento de título bancário (Ficha de Compensação)", "081"},
           {"TED (novo)", "083"}}}},
        {"dbFormaLancamentoSantander",
         {Membro::Santander,
          {{"Crédito em Conta Corrente", "01", {val("CODIGO_COMPENSACAO", "000")}},
           {"Transferências para outros bancos (DOC, TED CIP e TED STR)", "03", {val("CODIGO_COMPENSACAO", "700")}},
           {"Crédito em Conta Poupança", "05"},
           {"Ordem de Pagamento/Recibo", "10", contaEDigitos},
           {"Pagamento de Contas e Tributos com Código de Barras", "11"},
           {"Tributo - DARF Normal", "16"},
           {"Tributo - GPS (Guia da Previdência Social)", "17"},
           {"Tributo - DARF Simples", "18"},
           {"Caixa \"Autenticação\"", "20"},
           {"Tributo - GARE SP ICMS", "22"},
           {"Tributo - GARE SP DR", "23"},
           {"Tributo - GARE SP ITCMD", "24"},
           {"Tributo - IPVA SP, RS e MG", "25"},
           {"Tributo - LICENCIAMENTO SP, RS e MG", "26"},
           {"Tributo - DPVAT SP, RS e MG", "27"},
           {"Liquidação de Títulos do Próprio Banco", "30"},
           {"Liquidação de Títulos outros Bancos", "31"},
           {"Ordem de Crédito por Teleprocessamento - OCT", "35"}}}},
        // Banco do Brasil: the credits clear the contributor, the boletos and taxes start as
        // "Pagamentos Diversos".
        {"dbFormaLancamento",
         {Membro::Brasil,
          {{"Crédito em Conta Corrente", "01", Efeitos {val("CODIGO_BANCO_FORNECEDOR", "1")} + contribuinte},
           {"Crédito Administrativo", "02", soConta + contribuinte},
           {"DOC/TED - Documento de Crédito", "03", contribuinte},
           {"Cartão Salário", "04", Efeitos {val("FINALIDADE_DOC", "30")} + contribuinte},
           {"Crédito em Conta Poupança", "05", {nova("FINALIDADE_DOC", "20")}},
           {"OP à disposição", "10", bancoDoFavorecido},
           {"Liquidação de Títulos do próprio Banco", "30", {nova("FINALIDADE_DOC", "98")}},
           {"Pagamento de Títulos de outros Bancos", "31", {nova("FINALIDADE_DOC", "98")}},
           {"Pagamento de Contas e Tributos com Código de Barras", "11", {nova("FINALIDADE_DOC", "98")}},
           {"Tributo - DARF Normal", "16", {nova("FINALIDADE_DOC", "98")}},
           {"Tributo - GPS (Guia da Previdência Social)", "17", {nova("FINALIDADE_DOC", "98")}},
           {"Tributo - DARF Simples",
            "18",
            {nova("FINALIDADE_DOC", "98"), nova("CODIGO_RECEITA_TRIBUTO", "6106"),
             nova("VALOR_RECEITA_BRUTA_ACUMULADA", "0")}},
           {"Tributo - DARJ", "21", {nova("FINALIDADE_DOC", "98")}},
           {"Tributo - GARE-SP ICMS", "22", {nova("FINALIDADE_DOC", "98")}},
           {"Tributo - GARE-SP DR", "23", {nova("FINALIDADE_DOC", "98")}},
           {"Tributo - GARE-SP ITCMD", "24", {nova("FINALIDADE_DOC", "98")}}}}},
        // The lists whose further values their own page handlers write: the code only.
        {"DBComboBox1",
         {Membro::SoCodigo,
          {{"Crédito Conta Corrente", "01"},
           {"Cheque OP - Ordem Pagamento", "02"},
           {"DOC - Documento Ordem de Crédito", "03"},
           {"Crédito Conta Corrente Real Time", "05"},
           {"TED CIP", "07"},
           {"TED STR", "08"},
           {"Título de Terceiro (Boleto Bancário)", "31"},
           {"Rastreamento de Titulo (DDA)", "30"}}}},
        {"DBComboBox2",
         {Membro::SoCodigo,
          {{"Crédito Conta Corrente", "01"},
           {"Crédito Administrativo", "02"},
           {"DOC - Documento de Crédito", "03"},
           {"Crédito em Conta Poupança", "05"},
           {"Emissão de Cheque Salário", "07"},
           {"Arrecadação de Tributos Federais", "34"},
           {"Liquidação de Títulos em Carteira de Cobrança no HSBC", "30"},
           {"Liquidação de Títulos em Carteira em outros Bancos", "31"},
           {" ", ""}}}},
    };
    // Built once, on the first call, and then shared read-only, so references and item pointers
    // taken from it stay valid while the program runs.
    return l;
}

// Turns table entries into writes and appends them after those already in r. It removes no
// duplicates: a column set by an earlier call simply appears again further on.
void escreve(EscolhaForma& r, const Efeitos& efeitos, const LinhaForma& linha)
{
    for (const Efeito& e : efeitos) {
        // Example: code "05" of Banco do Brasil writes FINALIDADE_DOC 20 on a row being inserted
        // and nothing on a row being edited.
        if (e.SoNovaLinha && !linha.Inserindo)
            continue;
        EscritaForma w;
        w.Coluna = e.Coluna;
        // With a null pointer, w.Valor keeps its initial state. The reader of the write then tells
        // emptying from a supplier copy by DoFornecedor.
        if (e.Valor)
            w.Valor = e.Valor;
        w.DoFornecedor = e.DoFornecedor;
        r.Escritas.push_back(std::move(w));
    }
}

// The values a new row of a list's bank takes, whatever its form of payment: a person or a
// company as its document says, and the list's own defaults.
Efeitos novaLinhaDaLista(Membro m, const LinhaForma& linha)
{
    // The entry stores a bare pointer, which is sound because TipoPessoaDoDocumento returns a
    // literal and not text from the temporary document string. A row without a Valor reader is
    // treated as having an empty document.
    const Efeito pessoa = nova("TIPO_PESSOA_FAVORECIDO",
                               TipoPessoaDoDocumento(linha.Valor ? linha.Valor("CNPJ_CPF_FAVORECIDO") : std::string()));
    switch (m) {
    // The two emptied columns are not limited to new rows. As EscolheFormaLancamento passes this
    // result through escreve for edited rows too, they are cleared at each Banco do Brasil choice,
    // while the person type and the 20 are kept for insertions.
    case Membro::Brasil:
        // The tab has no payment code; a new row pays a supplier.
        return pagamentoInss + Efeitos {pessoa, nova("FINALIDADE_DOC", "20")};
    case Membro::Bradesco:
        // The Bradesco purpose starts as "01", where the other families that set one start as
        // "20".
        return {pessoa, nova("TIPO_CONTRIBUINTE", "2"), nova("FINALIDADE_DOC", "01")};
    case Membro::Itau:
    case Membro::Real:
        return {pessoa, nova("TIPO_CONTRIBUINTE", "2"), nova("FINALIDADE_DOC", "20")};
    case Membro::Unibanco:
        return {pessoa, nova("CODIGO_COMPENSACAO", "5")};
    case Membro::Citibank:
        return {pessoa};
    case Membro::Santander:
        // No person type here: unlike the other families with defaults, Santander leaves
        // TIPO_PESSOA_FAVORECIDO as it is.
        return {nova("FINALIDADE_DOC", "20")};
    case Membro::SoCodigo:
        break;
    }
    return {};
}

} // namespace

// Maps each code to the columns its own item empties. Codes that empty nothing are absent, and an
// unknown list gives an empty map. What the family rules empty is not included.
std::map<std::string, std::set<std::string>> ColunasEsvaziadasPelaForma(const std::string& Lista)
{
    std::map<std::string, std::set<std::string>> r;
    const auto it = listas().find(Lista);
    if (it == listas().end())
        return r;
    // Only outright emptying counts. For "45" the bank, account and PIX_QRCODE columns are
    // reported, but CHAVE_PIX and TIPO_CHAVE are not, since they come from the supplier. Real's
    // "01" reports the contributor columns but not the bank, which it sets to 356.
    for (const Item& item : it->second.Itens)
        for (const Efeito& e : item.Valores)
            if (e.Valor == nullptr && e.DoFornecedor == nullptr && !e.SoNovaLinha)
                r[item.Codigo].insert(e.Coluna);
    return r;
}

// Tells whether a form leaves the given column unused. The answer comes from the same table that
// empties the columns, so the two cannot drift apart.
bool FormaSemConta(std::optional<int> Banco, const std::string& Leiaute, const std::string& Codigo,
                   const std::string& Coluna)
{
    const std::string codigo = sys::trim(Codigo);
    // Both PIX codes answer true before the bank is looked at, whatever the column and even for a
    // bank without a tab.
    if (codigo == "45" || codigo == "47")
        return true;
    const std::optional<std::size_t> aba = AbaDoBanco(Banco, Leiaute);
    if (!aba)
        return false;
    // The tab's list name is the key into the table. On dbFormaLancamentoItau, code "02" with
    // CONTA_CORRENTE_FORNECEDOR gives true and "01" gives false. A list missing from the table
    // yields an empty map, and so false.
    const auto formas = ColunasEsvaziadasPelaForma(AbasBanco()[*aba].FormaLancamento);
    const auto f = formas.find(codigo);
    return f != formas.end() && f->second.count(Coluna) > 0;
}

// Gives "J" as soon as cnpjCharacters finds anything in the document and "F" otherwise. Keep the
// results literals, because novaLinhaDaLista holds on to the pointer.
const char* TipoPessoaDoDocumento(const std::string& Documento)
{
    return sys::cnpjCharacters(Documento).empty() ? "F" : "J";
}

// Captions come in table order, blank item included, so the index of a caption is the Posicao that
// EscolheFormaLancamento expects. Filtering or sorting them would select the wrong item.
std::vector<std::string> ItensFormaLancamento(const std::string& Lista)
{
    std::vector<std::string> itens;
    if (auto l = listas().find(Lista); l != listas().end())
        for (const Item& i : l->second.Itens)
            itens.push_back(i.Titulo);
    return itens;
}

// Compares the trimmed code exactly, so "1" does not find "01". The caption is returned as stored,
// with Bradesco's trailing tab. An empty code is ruled out first, otherwise it would match the
// blank item of DBComboBox2.
std::string TituloDaFormaLancamento(const std::string& Lista, const std::string& Codigo)
{
    const std::string codigo = sys::trim(Codigo);
    if (auto l = listas().find(Lista); l != listas().end() && !codigo.empty())
        for (const Item& i : l->second.Itens)
            if (codigo == i.Codigo)
                return i.Titulo;
    return {};
}

// Gives the family's defaults alone, with no form chosen and no MODALIDADE_PAGAMENTO write. The
// Inserindo test covers the whole call, so even the columns Banco do Brasil empties on every row
// are left out for an existing one.
std::vector<EscritaForma> ValoresNovaLinhaDaLista(const std::string& Lista, const LinhaForma& Linha)
{
    EscolhaForma r;
    const auto l = listas().find(Lista);
    if (l != listas().end() && Linha.Inserindo)
        escreve(r, novaLinhaDaLista(l->second.Familia, Linha), Linha);
    return r.Escritas;
}

// Collects, in order, the family's clearing, the new-row defaults, the code with its item's
// values, and the late clearing that depends on the code. Families SoCodigo and Brasil return
// early and skip the later rules.
EscolhaForma EscolheFormaLancamento(const std::string& Lista, int Posicao, const LinhaForma& Linha)
{
    EscolhaForma r;
    const auto l = listas().find(Lista);
    if (l == listas().end())
        return r;
    // Says only that the list exists; it stays true when the position selects no item, in which
    // case Codigo is left unset.
    r.Conhecida = true;
    const Membro m = l->second.Familia;
    const std::vector<Item>& itens = l->second.Itens;
    // A position of -1 or past the end gives a null item. That is a valid case: the family rules
    // below still run, but no code is written.
    const Item* item =
        Posicao >= 0 && Posicao < static_cast<int>(itens.size()) ? &itens[static_cast<std::size_t>(Posicao)] : nullptr;
    if (item && *item->Codigo == '\0')
        item = nullptr; // HSBC's blank item
    if (m == Membro::SoCodigo) {
        if (item) {
            r.Codigo = item->Codigo;
            r.Escritas.push_back({"MODALIDADE_PAGAMENTO", r.Codigo});
        }
        return r;
    }
    // Defaults go first so that the item can override them. A new row with code "30" gets
    // FINALIDADE_DOC 20 and then 98, while "01" has no purpose of its own and stays at 20.
    if (m == Membro::Brasil) {
        escreve(r, novaLinhaDaLista(m, Linha), Linha);
        if (item) {
            r.Codigo = item->Codigo;
            r.Escritas.push_back({"MODALIDADE_PAGAMENTO", r.Codigo});
            escreve(r, item->Valores, Linha);
        }
        return r;
    }

    // What runs before the item, for every code.
    if (m == Membro::Real || m == Membro::Unibanco || m == Membro::Santander)
        escreve(r, pagamentoInss, Linha);
    // Citibank drops purpose and clearing code at every choice, since none of its items sets them.
    if (m == Membro::Citibank) {
        escreve(r, pagamentoInss + vazios({"FINALIDADE_DOC", "CODIGO_COMPENSACAO"}), Linha);
        // The branch survives only for "073", the bank cheque; choosing nothing clears it too.
        // Wrapping the code in std::string compares the text, where == on two char pointers would
        // compare addresses.
        if (!item || std::string(item->Codigo) != "073")
            escreve(r, vazios({"CODIGO_FILIAL"}), Linha);
    }
    // Only raises a flag for the caller. Position 0 is left out because that item forces bank 33
    // below; no selection, -1, does raise it.
    if (m == Membro::Santander && Linha.Editando && Posicao != 0)
        r.RestauraBancoFavorecido = true;

    // The new row's values.
    escreve(r, novaLinhaDaLista(m, Linha), Linha);

    // Runs after the defaults so the item has the last word. A new Real row with "01" gets
    // TIPO_CONTRIBUINTE 2 and then has it emptied; with "18" its FINALIDADE_DOC goes from 20 to
    // 22.
    if (item) {
        r.Codigo = item->Codigo;
        r.Escritas.push_back({"MODALIDADE_PAGAMENTO", r.Codigo});
        escreve(r, item->Valores, Linha);
        if (m == Membro::Santander && Posicao == 0) {
            // Reads the row as it was handed in, not the writes gathered so far. An empty bank, or
            // a row without a reader, counts as different from "33" and brings up the message.
            const std::string banco = Linha.Valor ? sys::trim(Linha.Valor("CODIGO_BANCO_FORNECEDOR")) : "";
            if (banco != "33") {
                r.Mensagem = MsgSomenteSantander;
                r.TituloMensagem = TituloSomenteSantander;
                r.Escritas.push_back({"CODIGO_BANCO_FORNECEDOR", "33"});
            }
        }
    }
    // Without an item, the code already on the row decides, so a Bradesco row holding "16" keeps
    // its payment code when nothing is selected.
    const std::string codigo = item ? r.Codigo : (Linha.Valor ? sys::trim(Linha.Valor("MODALIDADE_PAGAMENTO")) : "");

    // The payment code belongs to the federal tax "16" only.
    if (codigo != "16" && m != Membro::Real && m != Membro::Unibanco)
        escreve(r, pagamentoInss, Linha);
    // Positions 5 to 14 of Real's list are the codes "16" to "27", with "20" among them; "11" at
    // position 4 is outside. This has to follow the new-row defaults, which have just set the
    // person type it empties.
    if (m == Membro::Real && (!item || (Posicao >= 5 && Posicao <= 14)))
        escreve(r, vazios({"RAZAO_SOCIAL_FAVORECIDO", "TIPO_PESSOA_FAVORECIDO"}), Linha);
    // Warns when the title carries the observation and the form is not one of the five listed, for
    // instance "30". The writes stay in the result, so the choice still stands. The test for an
    // empty message keeps an earlier one from being replaced.
    if (m == Membro::Santander && item) {
        static const std::set<std::string> comObservacao = {"01", "03", "05", "10", "20"};
        if (!comObservacao.count(r.Codigo) && Linha.TituloTemObservacao && r.Mensagem.empty())
            r.Mensagem = MsgObservacaoSantander;
    }
    return r;
}

} // namespace zepta::payables

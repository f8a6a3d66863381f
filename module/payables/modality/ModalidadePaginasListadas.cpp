/*
 * Works out, for four banks, which page of the tab a form-of-payment code opens and which column
 * writes go with it, without touching the screen or the dataset. A table holds one entry per bank
 * with its sets of codes and page positions; both routines look the bank up there, trim the code
 * and take the first set that contains it. They return an ordered list of writes plus control
 * states, left unset where they do not apply. The order of the writes matters, because a later
 * write to a column overrides an earlier one.
 */
#include "module/payables/modality/ModalidadePaginasListadas.h"

#include "module/payables/modality/ModalidadePaginasFormas.h"

#include "platform/sys/Text.h"

#include <initializer_list>
#include <set>

namespace zepta::payables {

namespace sys = platform::sys;

namespace {

using Codigos = std::set<std::string>;
using Escritas = std::vector<EscritaForma>;

// Adds one write per column with no value, which empties the column rather than storing an empty
// text.
void vazias(Escritas& e, std::initializer_list<const char*> colunas)
{
    for (const char* c : colunas)
        e.push_back({c});
}
void valor(Escritas& e, const char* coluna, const char* v) { e.push_back({coluna, std::string(v)}); }

// The pages of a listed bank, by the position of the page in its tab, and the code lists.
struct BancoListado {
    // The same code can mean different things per bank: "45" is a credit code on Banrisul but a
    // PIX code on Sofisa, so a code is only looked up inside its own bank's entry.
    int Banco;
    Codigos Credito, Boleto, Tributo, Pix;
    // A position counts only when its code list can match. Where a list is empty the 0 is a
    // filler, and Safra's PaginaContas is never read because code "11" is refused for that bank.
    std::size_t PaginaCredito, PaginaBoleto, PaginaContas, PaginaTributo, PaginaPix;
    // Not the same set as Credito: Banrisul's "05" opens the credit page but is missing here, so a
    // new row with it gets only the values common to every code.
    Codigos ContaNovaLinha; // the account list of the new-row routine
    Codigos ContaUltimaForma; // a remembered code of these keeps the bar-code type
    Codigos Compensacao; // account codes with a fixed clearing house on a new row
};

// Built on the first call and kept for the whole run. Within a bank no code stands in two of the
// page lists, so the order in which they are tested does not change the page found.
const std::vector<BancoListado>& bancos()
{
    static const std::vector<BancoListado> b = {
        {41,
         {"01", "03", "05", "10", "41", "43", "45"},
         {"20", "30", "31"},
         {"16", "17", "18"},
         {},
         0,
         1,
         2,
         3,
         0,
         {"01", "03", "10", "41", "43", "45"},
         {"01", "10", "03", "41", "43", "45"},
         {"03", "41", "43", "10"}},
        {422, {"CC", "DOC", "TED", "CHQ"}, {"CAB", "COB"}, {}, {}, 0, 1, 0, 0, 0, {"CC", "DOC", "TED", "CHQ"}, {}, {}},
        {637,
         {"01", "03", "04", "05", "41", "43", "44", "50", "70"},
         {"30", "31"},
         {"16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27"},
         {"45", "47"},
         0,
         1,
         2,
         3,
         4,
         {"01", "03", "04", "05", "41", "43", "44", "50", "70"},
         {"01", "03", "05", "41", "43", "44"},
         {"03", "41", "43", "44"}},
        {756,
         {"01", "03", "05", "41", "43"},
         {"30", "31"},
         {"16", "17", "18"},
         {},
         0,
         1,
         2,
         3,
         0,
         {"01", "03", "05", "41", "43"},
         {"01", "03", "05", "41", "43"},
         {"03", "41", "43"}},
    };
    return b;
}

// Returns a pointer into the static table, which stays valid because the table never changes, or
// null for a bank that is not listed. Callers test for null before reading.
const BancoListado* banco(int b)
{
    for (const BancoListado& l : bancos())
        if (l.Banco == b)
            return &l;
    return nullptr;
}

// Leaves ID_TIPO_CODBAR out on purpose of its callers: the new-row routine empties that column
// separately, under conditions that differ per kind of payment.
void codigoBarras(Escritas& e)
{
    vazias(e,
           {"CODIGO_BARRA_BOLETO", "LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2", "LINHA_DIGITAVEL_BLOCO3",
            "LINHA_DIGITAVEL_BLOCO4", "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO"});
}
void fgts(Escritas& e) { vazias(e, {"ID_FGTS", "NUMERO_LACRE_CONECT_SOCIAL", "DIGITO_LACRE_CONECT_SOCIAL"}); }
// Empties TIPO_CONTRIBUINTE too, so it undoes a value written to that column earlier in the same
// list.
void tributo(Escritas& e)
{
    vazias(e,
           {"CODIGO_RECEITA_TRIBUTO", "NUMERO_REFERENCIA_TRIBUTO", "TIPO_CONTRIBUINTE", "ID_CONTRIBUINTE",
            "NOME_CONTRIBUINTE", "EXERCICIO", "VALOR_OUTRAS_ENTIDADES"});
}
void codigoPagamento(Escritas& e)
{
    vazias(e, {"CODIGO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS", "DESCRICAO_PARAMETRO_PAG_INSS"});
}
void contaFavorecido(Escritas& e)
{
    vazias(e,
           {"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
            "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"});
}

} // namespace

bool BancoComFormasListadas(int Banco) { return banco(Banco) != nullptr; }

// Gives null for any other bank, so ask only for a bank that BancoComFormasListadas accepts.
const char* CamaraDoBancoListado(int Banco)
{
    switch (Banco) {
    case 41:
        return "rgpBanrisulCamaraCompensacao";
    case 422:
        return "rgpSafraCamaraCompensacao";
    case 637:
        return "rgpSofisaCamaraCompensacao";
    case 756:
        return "cxDBRadioGroup28";
    default:
        return nullptr;
    }
}

const std::vector<ItemFinalidade>& CamarasListadas()
{
    static const std::vector<ItemFinalidade> i = {{"700", "DOC"}, {"018", "TED"}};
    return i;
}

// The codes must stay equal to those PaginaDaFormaListada writes into CODIGO_COMPENSACAO for
// Safra, or the choice would show no item for the row.
const std::vector<ItemFinalidade>& CamarasSafra()
{
    static const std::vector<ItemFinalidade> i = {{"01", "DOC"}, {"02", "TED"}, {"03", "Crédito em Conta"}};
    return i;
}

const std::vector<ItemFinalidade>& DocumentosSafra()
{
    static const std::vector<ItemFinalidade> i = {{"DUP", "DUP"}, {"NF", "NF"},   {"REC", "REC"}, {"NFF", "NFF"},
                                                  {"BLQ", "BLQ"}, {"OUT", "OUT"}, {"NP", "NP"}};
    return i;
}

const std::vector<ItemFinalidade>& OcorrenciasSafra()
{
    static const std::vector<ItemFinalidade> i = {
        {"01", "01 - Inclusão"}, {"02", "02"}, {"03", "03"}, {"04", "04"}, {"05", "05"}, {"06", "06 - Desbloqueio"}};
    return i;
}

// Its single code is the "01" that the PIX page writes into FINALIDADE_DOC.
const std::vector<ItemFinalidade>& PagamentosPixSofisa()
{
    static const std::vector<ItemFinalidade> i = {{"01", "01 - Crédito em Conta"}};
    return i;
}

// Picks the page by the code's list. A code found in no list leaves Pagina unset, as does an empty
// code or an unlisted bank. The writes are only returned here, so the caller decides whether the
// row may take them.
PaginaListada PaginaDaFormaListada(int Banco, const std::string& Codigo, bool Inserindo, bool FormaMudou)
{
    PaginaListada p;
    const BancoListado* b = banco(Banco);
    if (!b)
        return p;
    const std::string c = sys::trim(Codigo);
    Escritas& e = p.Escritas;
    // Done before the test for an empty code, so a new Banrisul row loses both columns even with
    // no form chosen. With "45" the clearing house is emptied here and then set to "009" below.
    if (Banco == 41 && Inserindo)
        vazias(e, {"CODIGO_COMPENSACAO", "TIPO_CHAVE"});
    if (c.empty())
        return p;
    if (b->Credito.count(c)) {
        p.Pagina = b->PaginaCredito;
        p.BancoDoCredito = true;
        switch (Banco) {
        case 41:
            if (c == "03" || c == "05")
                valor(e, "CODIGO_COMPENSACAO", "700");
            else if (c == "41" || c == "43")
                valor(e, "CODIGO_COMPENSACAO", "018");
            else if (c == "45")
                valor(e, "CODIGO_COMPENSACAO", "009");
            p.PixBanrisul = c == "45";
            p.Camara = CreditoBanrisulDaForma(c).Camara;
            break;
        case 422:
            if (c == "CHQ")
                p.Titulo = "Cheque Administrativo";
            else {
                p.Titulo = "DOC / TED / Crédito em Conta";
                // "DOC" gives "01" and "TED" gives "02"; the remaining code here, "CC", gives
                // "03". A cheque writes no clearing house at all.
                valor(e, "CODIGO_COMPENSACAO", c == "DOC" ? "01" : c == "TED" ? "02" : "03");
            }
            valor(e, "TIPO_DOCUMENTO", "OUT");
            valor(e, "INDICATIVO_FORMA_PAGAMENTO", "01");
            // The clearing house follows the code: shown (but not chosen) except for a cheque.
            p.Camara = false;
            p.PainelCamara = c != "CHQ";
            break;
        default: // Sofisa and Sicoob: the fixed clearing house only on a stored row; the one
                 // chosen on a stored row's open choice stays until its form is changed
            p.Camara = !b->Compensacao.count(c);
            // For a fixed code, "03" gives "700" and the others, such as "41", give "018". On a
            // new row nothing is written here, since PreparaFormaListada writes the same value.
            // For an open code such as "01", the column is emptied only on a new row or after a
            // change of form, so a stored choice survives reopening the row.
            if (b->Compensacao.count(c)) {
                if (!Inserindo)
                    valor(e, "CODIGO_COMPENSACAO", c == "03" ? "700" : "018");
            } else if (Inserindo || FormaMudou)
                vazias(e, {"CODIGO_COMPENSACAO"});
        }
    } else if (b->Boleto.count(c)) {
        p.Pagina = b->PaginaBoleto;
        p.BancoDoBoleto = true;
        if (Banco == 422) {
            p.Titulo = "Liquidação de cobrança";
            // Written only into empty columns, so values already stored on a boleto row stay,
            // whereas the Safra credit page overwrites them.
            e.push_back({"TIPO_DOCUMENTO", "OUT", nullptr, true});
            e.push_back({"INDICATIVO_FORMA_PAGAMENTO", "01", nullptr, true});
        }
    } else if (b->Tributo.count(c))
        p.Pagina = b->PaginaTributo;
    else if (b->Pix.count(c)) {
        p.Pagina = b->PaginaPix;
        p.ChavePix = c == "45";
        // "11" is in none of the code lists, so it is tested by itself, after them.
        valor(e, "FINALIDADE_DOC", "01");
    } else if (c == "11" && Banco != 422)
        p.Pagina = b->PaginaContas;
    return p;
}

// Builds the writes in layers: values for every new row first, then those of the code's kind of
// payment. Later layers may empty what the first one set, so the order must be kept. A code in
// none of the tested lists, such as "11", gets the first layer only and leaves the remembered code
// unchanged.
NovaLinhaListada PreparaFormaListada(const LinhaListada& Linha)
{
    NovaLinhaListada r;
    const BancoListado* b = banco(Linha.Banco);
    if (!b || !Linha.Inserindo)
        return r;
    const std::string c = sys::trim(Linha.Codigo);
    const bool safra = Linha.Banco == 422;
    Escritas& e = r.Escritas;
    valor(e, "TIPO_PESSOA_FAVORECIDO", TipoPessoaDoDocumento(Linha.Documento));
    // Lasts only for some codes: the account and boleto branches call tributo, which empties this
    // column again, while a tax code such as "16" keeps the "2".
    valor(e, "TIPO_CONTRIBUINTE", "2");
    // A payee bank of "0" counts as no bank, so the column is emptied instead of keeping the zero.
    if (sys::trim(Linha.BancoFornecedor) == "0")
        vazias(e, {"CODIGO_BANCO_FORNECEDOR"});
    if (safra) {
        valor(e, "INDICATIVO_FORMA_PAGAMENTO", "01");
        valor(e, "TIPO_DOCUMENTO", "OUT");
    }
    if (c.empty())
        return r;
    if (b->ContaNovaLinha.count(c)) {
        codigoBarras(e);
        vazias(e, {"VALOR_DOCUMENTO"});
        fgts(e);
        tributo(e);
        codigoPagamento(e);
        r.LimpaCodigoBarras = true;
        if (safra)
            vazias(e, {"FINALIDADE_DOC"});
        else {
            vazias(e, {"INDICATIVO_FORMA_PAGAMENTO"});
            const std::string ultima = sys::trim(Linha.UltimaForma);
            // The bar-code type is dropped only when the previous form was of another kind. On
            // Sofisa, going from "30" to "01" empties it; going from "03" to "01", or having no
            // remembered code, keeps it.
            if (!ultima.empty() && !b->ContaUltimaForma.count(ultima)) {
                vazias(e, {"ID_TIPO_CODBAR"});
                r.LimpaRotulosBoleto = true;
            }
        }
        r.FechaGrade = true;
        if (!safra) {
            // Banrisul keeps what the row has; Sofisa and Sicoob always write.
            const bool soVazio = Linha.Banco == 41;
            e.push_back({"FINALIDADE_TED", "5", nullptr, soVazio});
            e.push_back({"FINALIDADE_DOC", "20", nullptr, soVazio});
            e.push_back({"COMP_TIPO_SERVICO", "01", nullptr, soVazio});
        }
        // Outside Safra the column was emptied above, so it ends as "01"; on Safra it already
        // holds "01" and this write changes nothing.
        e.push_back({"INDICATIVO_FORMA_PAGAMENTO", "01", nullptr, true});
        if (!safra) {
            // The clearing house opened, then closed again where the code fixes it.
            r.Camara = !b->Compensacao.count(c);
            if (b->Compensacao.count(c))
                valor(e, "CODIGO_COMPENSACAO", c == "03" ? "700" : "018");
            else
                vazias(e, {"CODIGO_COMPENSACAO"});
        }
        r.UltimaForma = c;
        // Banrisul's PIX form is handled within the account branch, so these writes must follow
        // the emptied clearing house above, or "009" would be lost.
        if (Linha.Banco == 41 && c == "45") {
            valor(e, "CODIGO_COMPENSACAO", "009");
            // With key type "05" the payee's account and the row's key are kept; with any other
            // type both are emptied.
            if (sys::trim(Linha.TipoChave) != "05") {
                contaFavorecido(e);
                vazias(e, {"TIPO_CHAVE", "CHAVE_PIX"});
            }
            vazias(e,
                   {"PIX_QRCODE", "LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2", "LINHA_DIGITAVEL_BLOCO3",
                    "LINHA_DIGITAVEL_BLOCO4", "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO"});
            // Takes the supplier's key and type only while the row's own columns are empty. They
            // always are after the emptying above, so a type other than "05" is replaced by the
            // supplier's, while a "05" row keeps what it has.
            e.push_back({"CHAVE_PIX", std::nullopt, "CHAVE_PIX"});
            e.push_back({"TIPO_CHAVE", std::nullopt, "TIPO_CHAVE"});
        }
    } else if (b->Boleto.count(c)) {
        vazias(e, {"CODIGO_COMPENSACAO", "COMP_TIPO_SERVICO", "FINALIDADE_TED"});
        if (!safra)
            vazias(e, {"INDICATIVO_FORMA_PAGAMENTO"});
        fgts(e);
        tributo(e);
        codigoPagamento(e);
        codigoBarras(e);
        if (safra) {
            vazias(e, {"FINALIDADE_DOC", "ID_TIPO_CODBAR"});
            r.LimpaRotulosBoleto = true;
        } else
            valor(e, "FINALIDADE_DOC", "3");
        r.UltimaForma = c;
    } else if (b->Tributo.count(c)) {
        vazias(e, {"CODIGO_COMPENSACAO", "COMP_TIPO_SERVICO", "FINALIDADE_TED", "INDICATIVO_FORMA_PAGAMENTO"});
        codigoBarras(e);
        vazias(e, {"ID_TIPO_CODBAR", "VALOR_DOCUMENTO"});
        r.LimpaCodigoBarras = r.LimpaRotulosBoleto = r.FechaGrade = true;
        // Only "16" keeps its reference number and payment parameter; a code such as "17" loses
        // both.
        if (c != "16") {
            vazias(e, {"NUMERO_REFERENCIA_TRIBUTO"});
            codigoPagamento(e);
        }
        valor(e, "FINALIDADE_DOC", "3");
        r.UltimaForma = c;
    } else if (Linha.Banco == 637 && b->Pix.count(c)) {
        contaFavorecido(e);
        vazias(e,
               {"TIPO_CHAVE", "CHAVE_PIX", "PIX_QRCODE", "LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2",
                "LINHA_DIGITAVEL_BLOCO3", "LINHA_DIGITAVEL_BLOCO4", "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO"});
    }
    return r;
}

} // namespace zepta::payables

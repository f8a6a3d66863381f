/*
 * Holds the fixed tables behind the tax page and answers lookups on them: the page a bank has, the
 * panels a tax code shows, and the services, instalments, contributor types and payment codes on
 * offer. Bank-dependent answers take the bank number and a CNAB 240 flag, and the flag changes the
 * result for Bradesco (237) alone. The larger tables are function statics, built on first use and
 * only read afterwards, so the references and pointers handed out stay good while the program
 * runs. Nothing here touches a control or runs a query: callers get names, flags, column writes
 * and SQL text.
 */
#include "module/payables/modality/ModalidadeTributos.h"

#include "platform/sys/Text.h"

#include <algorithm>
#include <set>

namespace zepta::payables {

namespace sys = platform::sys;
using enum PainelTributo;

namespace {

using L = LeiauteAba;

// Banco do Brasil, Banco Real and Santander; Unibanco adds the document type, Itaú and Bradesco
// "CNAB 240" the fees and the payment code; Banrisul, Sofisa and Sicoob carry fewer.
const std::vector<PainelTributo> kPaineisBB = {Referencia, Fgts,        Exercicio,   Parcela,        Receita,
                                               Ie,         DividaAtiva, TipoServico, OutrasEntidades};
const std::vector<PainelTributo> kPaineisUnb = {Referencia, Fgts,        Exercicio,   Parcela,         Receita,
                                                Ie,         DividaAtiva, TipoServico, OutrasEntidades, TipoDocumento};
const std::vector<PainelTributo> kPaineisItau = {Referencia,      Fgts,      Exercicio,      Parcela,
                                                 Receita,         Ie,        DividaAtiva,    TipoServico,
                                                 OutrasEntidades, Honorario, CodigoPagamento};
const std::vector<PainelTributo> kPaineisListados = {Referencia,      Fgts,        Exercicio,
                                                     OutrasEntidades, TipoServico, CodigoPagamento};

// The table is filled on the first call from the panel lists above, which are themselves built at
// start-up. That first call must therefore not come from a static initialiser in another file,
// where the lists may not exist yet.
const std::vector<PaginaTributoBanco>& paginas()
{
    static const std::vector<PaginaTributoBanco> p = {
        {1, L::Qualquer, kPaineisBB, false, false},       {356, L::Qualquer, kPaineisBB, false, false},
        {33, L::Qualquer, kPaineisBB, true, false},       {409, L::Qualquer, kPaineisUnb, true, false},
        {341, L::Qualquer, kPaineisItau, true, false},    {237, L::Cnab240, kPaineisItau, false, false},
        {41, L::Qualquer, kPaineisListados, true, true},  {637, L::Qualquer, kPaineisListados, true, true},
        {756, L::Qualquer, kPaineisListados, true, true},
    };
    return p;
}

// Qualquer matches either layout. Otherwise the two comparisons must agree: a Cnab240 entry
// matches only with the flag set, and an entry of another layout only with it clear.
bool doLeiaute(LeiauteAba l, bool cnab240) { return l == L::Qualquer || (l == L::Cnab240) == cnab240; }

// One row of a tax-panel table: the codes and what the page set-up does for them.
struct RegraTributo {
    int Banco;
    // Codes are compared as whole text, so a leading zero counts: "05" finds its rule and "5" does
    // not.
    std::set<std::string> Codigos;
    PaineisDoTributo Paineis;
};

// The plain pair serves banks 1, 41, 237, 341, 637 and 756; the quoted pair, the same text with
// quotation marks around the pattern, serves 33 and 356. Bank 409 puts the year first and spells
// its labels out in its own rules.
const char* const kDDMMAAAA = "Exercício (DDMMAAAA)";
const char* const kMMAAAA = "Exercício (MMAAAA)";
const char* const kDDMMAAAAq = "Exercício (\"DDMMAAAA\")";
const char* const kMMAAAAq = "Exercício (\"MMAAAA\")";

// Panels shown and hidden; the others of the list hidden when `resto` says so.
PaineisDoTributo mostra(std::initializer_list<PainelTributo> visiveis, std::initializer_list<PainelTributo> ocultos,
                        std::string rotulo)
{
    PaineisDoTributo p;
    // Only the panels named in the two lists are written; one named in neither gets no entry from
    // here. The hidden list is applied last, so a panel put in both by mistake would end up
    // hidden.
    for (PainelTributo v : visiveis)
        p.Visivel[v] = true;
    for (PainelTributo o : ocultos)
        p.Visivel[o] = false;
    p.RotuloExercicio = std::move(rotulo);
    return p;
}
// Takes the panels by value and hands back the changed copy, as gps() does, so both can be wrapped
// around mostra() inside a rule. Rules that skip the wrapper leave the flag at its declared
// default.
PaineisDoTributo referencia(PaineisDoTributo p, bool habilitada)
{
    p.ReferenciaHabilitada = habilitada;
    return p;
}
PaineisDoTributo gps(PaineisDoTributo p, bool pesquisa)
{
    p.PesquisaGps = pesquisa;
    return p;
}

const std::vector<RegraTributo>& regrasTributo()
{
    // Bradesco "CNAB 240" and Itaú: every panel of the page set for each code.
    const auto t1 = [](std::initializer_list<PainelTributo> visiveis, const char* rotulo) {
        // Starts from the full Itaú list, so a rule names just what it shows and the rest is
        // hidden outright. Ten of the eleven panels get a value; Fgts is left without one, so
        // these rules say nothing about it.
        PaineisDoTributo p;
        for (PainelTributo x : kPaineisItau)
            if (x != Fgts)
                p.Visivel[x] = std::find(visiveis.begin(), visiveis.end(), x) != visiveis.end();
        p.RotuloExercicio = rotulo;
        return p;
    };
    // The lambda runs once, on the first call, and by then has copied everything it needs from t1,
    // so capturing by reference is fine even though t1 is made anew on each call.
    static const std::vector<RegraTributo> r = [&] {
        const PaineisDoTributo darfNormal =
            t1({Exercicio, OutrasEntidades, CodigoPagamento, TipoServico, Referencia}, kDDMMAAAA);
        // Traced through t1: Exercicio, OutrasEntidades and TipoServico become true, and
        // Referencia, Parcela, Receita, Ie, DividaAtiva, Honorario and CodigoPagamento become
        // false.
        const PaineisDoTributo gpsT1 = t1({Exercicio, OutrasEntidades, TipoServico}, kMMAAAA);
        const PaineisDoTributo darfSimples = t1({Exercicio, Receita, OutrasEntidades, TipoServico}, kDDMMAAAA);
        const PaineisDoTributo gare = t1({Exercicio, Parcela, Ie, DividaAtiva, Honorario, TipoServico}, kMMAAAA);
        std::vector<RegraTributo> v;
        // Both banks get the same four rules. The rules carry no layout, so the older Bradesco
        // layout has to be turned away before the search, which PaineisTributo does at its start.
        for (int banco : {237, 341}) {
            v.push_back({banco, {"16"}, darfNormal});
            v.push_back({banco, {"17"}, gpsT1});
            v.push_back({banco, {"18"}, darfSimples});
            v.push_back({banco, {"22"}, gare});
        }
        // Banco do Brasil: no service type on the tax page, the FGTS panel hidden.
        v.push_back(
            {1,
             {"16"},
             mostra({Exercicio, OutrasEntidades}, {Parcela, Ie, DividaAtiva, Receita, TipoServico, Fgts}, kDDMMAAAA)});
        v.push_back(
            {1,
             {"17"},
             mostra({Exercicio, OutrasEntidades}, {Parcela, Ie, DividaAtiva, Receita, TipoServico, Fgts}, kMMAAAA)});
        v.push_back(
            {1,
             {"18"},
             mostra({Exercicio, Receita, OutrasEntidades}, {Parcela, Ie, DividaAtiva, TipoServico, Fgts}, kMMAAAA)});
        v.push_back({1,
                     {"21"},
                     mostra({Exercicio, Ie}, {Parcela, DividaAtiva, Receita, OutrasEntidades, TipoServico, Fgts},
                            "Exercício (MMAAAA) / N° Parcela")});
        // The three codes share one rule, so a change here reaches all of them; a code that needs
        // its own panels must be taken out of this set, because the first matching rule wins.
        v.push_back(
            {1,
             {"22", "23", "24"},
             mostra({Exercicio, Parcela, Ie, DividaAtiva, OutrasEntidades}, {Receita, TipoServico, Fgts}, kMMAAAA)});
        // Banco Real: quoted period patterns, the service type always.
        v.push_back(
            {356,
             {"16"},
             mostra({Exercicio, OutrasEntidades, TipoServico}, {Parcela, Ie, DividaAtiva, Receita, Fgts}, kDDMMAAAAq)});
        v.push_back(
            {356,
             {"17"},
             mostra({Exercicio, OutrasEntidades, TipoServico}, {Parcela, Ie, DividaAtiva, Receita, Fgts}, kMMAAAAq)});
        v.push_back(
            {356,
             {"18"},
             mostra({Exercicio, Receita, OutrasEntidades, TipoServico}, {Parcela, Ie, DividaAtiva, Fgts}, kDDMMAAAAq)});
        v.push_back({356,
                     {"19"},
                     mostra({TipoServico}, {Exercicio, Parcela, Ie, DividaAtiva, Receita, OutrasEntidades, Fgts}, "")});
        v.push_back(
            {356,
             {"22", "23", "24"},
             mostra({Exercicio, Parcela, Ie, DividaAtiva, TipoServico}, {Receita, OutrasEntidades, Fgts}, kMMAAAAq)});
        // Santander: the reference number open for DARF normal, closed for GPS.
        v.push_back({33,
                     {"16"},
                     referencia(mostra({Exercicio, OutrasEntidades, TipoServico},
                                       {Parcela, Ie, DividaAtiva, Receita, Fgts}, kDDMMAAAAq),
                                true)});
        v.push_back({33,
                     {"17"},
                     referencia(mostra({Exercicio, OutrasEntidades, TipoServico},
                                       {Parcela, Ie, DividaAtiva, Receita, Fgts}, kMMAAAAq),
                                false)});
        // The rules for 18 and for 22 to 24 do not pass through referencia(), so they do not
        // decide whether the reference number is open.
        v.push_back(
            {33,
             {"18"},
             mostra({Exercicio, Receita, OutrasEntidades, TipoServico}, {Parcela, Ie, DividaAtiva, Fgts}, kDDMMAAAAq)});
        v.push_back(
            {33,
             {"22", "23", "24"},
             mostra({Exercicio, Parcela, Ie, DividaAtiva, TipoServico}, {Receita, OutrasEntidades, Fgts}, kMMAAAAq)});
        // Unibanco: DARF simples 05, DARF normal 06, GPS 07 with its document type and search.
        v.push_back({409,
                     {"05"},
                     gps(referencia(mostra({Exercicio, Receita, OutrasEntidades, TipoServico},
                                           {Parcela, Ie, DividaAtiva, TipoDocumento, Fgts}, "Exercício (AAAAMMDD)"),
                                    false),
                         false)});
        v.push_back(
            {409,
             {"06"},
             gps(referencia(mostra({Exercicio, OutrasEntidades, TipoServico},
                                   {Parcela, Ie, DividaAtiva, Receita, TipoDocumento, Fgts}, "Exercício (AAAAMMDD)"),
                            true),
                 false)});
        // Of all the rules, this is the only one that shows TipoDocumento and turns PesquisaGps
        // on. Codes 05 and 06 hide and switch them off explicitly, so moving from 07 to either of
        // them undoes both.
        v.push_back({409,
                     {"07"},
                     gps(referencia(mostra({Exercicio, OutrasEntidades, TipoServico, TipoDocumento},
                                           {Parcela, Ie, DividaAtiva, Receita, Fgts}, "Exercício (AAAAMM)"),
                                    true),
                         true)});
        return v;
    }();
    return r;
}

// The position matters: PaineisTributo takes entry 1 for bank 637 and entry 0 for banks 41 and
// 756.
const std::set<std::string> kTributosListados[] = {
    {"16", "17", "18"}, // Banrisul and Sicoob
    {"16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27"}, // Sofisa
};

} // namespace

// Gives a pointer into the static table, or nullptr when the bank has no tax page. Bank 237
// without CNAB 240 is such a case: its only entry asks for that layout. Callers must test the
// result before using it.
const PaginaTributoBanco* PaginaTributoDoBanco(int Banco, bool Cnab240)
{
    for (const PaginaTributoBanco& p : paginas())
        if (p.Banco == Banco && doLeiaute(p.Leiaute, Cnab240))
            return &p;
    return nullptr;
}

// Builds the control's name from a fixed stem and the bank's suffix. The result has to equal the
// name the screen gave the panel, since controls are found by name. Two names break the pattern
// and go without a suffix: the payment code for "Itau" and the period for "Real". So Exercicio
// gives "pnlDataExercicio" for "Real" but "pnlDataExercicioBB" for "BB".
std::string NomePainelTributo(PainelTributo Painel, const std::string& Sufixo)
{
    switch (Painel) {
    case Referencia:
        return "pnlNumReferencia" + Sufixo;
    case CodigoPagamento:
        return Sufixo == "Itau" ? "pnlCodigoPagamento" : "pnlCodigoPagamento" + Sufixo;
    case Fgts:
        return "pnlFGTS" + Sufixo;
    case Exercicio:
        return Sufixo == "Real" ? "pnlDataExercicio" : "pnlDataExercicio" + Sufixo;
    case Parcela:
        return "pnlParcelaTributo" + Sufixo;
    case Receita:
        return "pnlReceitaTributo" + Sufixo;
    case Ie:
        return "pnlIeTributo" + Sufixo;
    case DividaAtiva:
        return "pnlDividaAtivaTributo" + Sufixo;
    case OutrasEntidades:
        return "pnlValorOutrasEntidades" + Sufixo;
    case Honorario:
        return "pnlHonorario" + Sufixo;
    case TipoServico:
        return "pnlTipoServicoTributo" + Sufixo;
    case TipoDocumento:
        return "pnlTipoDocumentoTrib" + Sufixo;
    }
    // Reached only for a value the switch does not name; a new panel needs its own case above, or
    // it gets an empty name.
    return {};
}

// The period's label follows the same exception as its panel: "Real" has no suffix. The two
// functions must change together.
std::string NomeRotuloExercicio(const std::string& Sufixo)
{
    return Sufixo == "Real" ? "lblExercicio" : "lblExercicio" + Sufixo;
}

// Decides in a fixed order: codes with no answer first, then the FGTS slip, then the three listed
// banks, then the rule table. An empty optional means that no rule covers the bank and code, which
// differs from a rule that hides panels. The result is a copy, so the caller may change it without
// touching the table.
std::optional<PaineisDoTributo> PaineisTributo(int Banco, bool Cnab240, const std::string& Codigo, bool PagamentoFgts)
{
    const std::string codigo = sys::trim(Codigo);
    if (codigo.empty() || (Banco == 237 && !Cnab240))
        return std::nullopt;
    // Banco do Brasil and Banco Real pay FGTS with the collection slip: the FGTS panel alone.
    if ((Banco == 1 || Banco == 356) && codigo == "11") {
        PaineisDoTributo p;
        // Fgts is in this list too and is hidden with the rest, so its real value has to be set
        // after the loop. With PagamentoFgts false, all nine panels end up hidden.
        for (PainelTributo x : kPaineisBB)
            p.Visivel[x] = false;
        p.Visivel[Fgts] = PagamentoFgts;
        return p;
    }
    if (Banco == 41 || Banco == 637 || Banco == 756) {
        // A code outside the bank's set gives no answer at all. For example, "22" is accepted for
        // 637 but yields nothing for 41 or 756.
        if (!kTributosListados[Banco == 637 ? 1 : 0].count(codigo))
            return std::nullopt;
        // The reference number and the payment code go with DARF normal only.
        PaineisDoTributo p;
        // These two are the only panels written for the listed banks; the other panels of their
        // page get no entry here.
        p.Visivel[Referencia] = p.Visivel[CodigoPagamento] = codigo == "16";
        const bool dia = codigo == "16" || codigo == "18";
        p.RotuloExercicio = dia ? kDDMMAAAA : kMMAAAA;
        // The length follows the label's pattern: DDMMAAAA has 8 characters and MMAAAA has 6. Code
        // "18" therefore gets 8 with both panels above hidden, and "17" gets 6. Label and length
        // must be changed together.
        p.TamanhoExercicio = dia ? 8 : 6;
        p.OcultaFavorecido = true;
        return p;
    }
    // Bank and code together pick the rule, and the first hit is returned. The code was trimmed
    // above, so " 16 " finds the same rule as "16".
    for (const RegraTributo& r : regrasTributo())
        if (r.Banco == Banco && r.Codigos.count(codigo))
            return r.Paineis;
    return std::nullopt;
}

// Eight captions, as many as the values ValoresTipoContribuinte returns and in a matching order.
// Adding, removing or moving one here calls for the same change there.
const std::vector<std::string>& ItensTipoContribuinte()
{
    static const std::vector<std::string> i = {"CNPJ",         "CPF",    "NIT / PIS / PASEP", "CEI", "NB",
                                               "Nº do Título", "DEBCAD", "REFERÊNCIA"};
    return i;
}

// The values skip "5", so from the fifth on they no longer equal the position: "NB", fifth among
// the captions, lines up with "6". On the tax page of a bank marked as inverted the first two
// change places, which puts "2" against CNPJ and "1" against CPF.
std::vector<std::string> ValoresTipoContribuinte(int Banco, bool Cnab240, TipoPagina Pagina)
{
    // A bank without a tax page gives nullptr here; the test of p below covers that and leaves the
    // order plain.
    const PaginaTributoBanco* p = PaginaTributoDoBanco(Banco, Cnab240);
    const bool invertido = Pagina == TipoPagina::Tributo && p && p->ContribuinteInvertido;
    std::vector<std::string> v = {"1", "2", "3", "4", "6", "7", "8", "9"};
    if (invertido)
        std::swap(v[0], v[1]);
    return v;
}

// Returns one of three static lists. Banks outside both conditions, among them 41, 637, 756 and
// 237 without CNAB 240, get the empty list, not an error.
const std::vector<ItemTributo>& ServicosTributo(int Banco, bool Cnab240)
{
    static const std::vector<ItemTributo> quatro = {{"14", "Consulta de Tributos a pagar"},
                                                    {"22", "Pagamento de Contas, Tributos e Impostos"},
                                                    {"90", "Pagamento Benefícios"},
                                                    {"98", "Pagamentos Diversos"}},
                                          tres = {{"22", "Pagamento de Tributos"},
                                                  {"90", "Pagamento Benefícios"},
                                                  {"98", "Pagamentos Diversos"}},
                                          nenhum;
    if (Banco == 341 || (Banco == 237 && Cnab240))
        return tres;
    if (Banco == 1 || Banco == 356 || Banco == 409 || Banco == 33)
        return quatro;
    return nenhum;
}

std::string SqlServicosTributo(int Banco, bool Cnab240)
{
    // Constant rows of the list above (the texts are the code's own, never typed in).
    std::string s;
    // An empty s marks the first row, which opens the statement; each later row is joined with
    // UNION ALL. The texts go between single quotes unchanged, so one added to the list must not
    // contain an apostrophe.
    for (const ItemTributo& i : ServicosTributo(Banco, Cnab240))
        s += std::string(s.empty() ? "SELECT /*PRG #6018 */ " : " UNION ALL SELECT ") + "'" + i.Valor +
            "' FINALIDADE_DOC, '" + i.Titulo + "' DESCRICAO_FINALIDADE_DOC FROM DUAL";
    // With no services the query still has the same two columns, and the false condition returns
    // no rows, so a dataset opened on it finds its fields.
    return s.empty() ? "SELECT /*PRG #6018 */ '' FINALIDADE_DOC, '' DESCRICAO_FINALIDADE_DOC FROM DUAL WHERE 1 = 0" : s;
}

// The value is not the instalment number. "1" and "2" are the single payment with and without
// discount, so instalment n is stored as n + 2: "Parcela Nº 1" is "3" and "Parcela Nº 6" is "8".
const std::vector<ItemTributo>& ParcelasIpva(int Banco, bool Cnab240)
{
    static const std::vector<ItemTributo> parcelas = {{"1", "Parcela Única com Desconto"},
                                                      {"2", "Parcela Única sem Desconto"},
                                                      {"3", "Parcela Nº 1"},
                                                      {"4", "Parcela Nº 2"},
                                                      {"5", "Parcela Nº 3"},
                                                      {"6", "Parcela Nº 4"},
                                                      {"7", "Parcela Nº 5"},
                                                      {"8", "Parcela Nº 6"}};
    // Copies the eight instalments behind the DPVAT entry, giving nine. It must stay declared
    // after parcelas, which has to be filled when this lambda runs.
    static const std::vector<ItemTributo> comDpvat = [] {
        std::vector<ItemTributo> v = {{"0", "Pagamento de DPVAT"}};
        v.insert(v.end(), parcelas.begin(), parcelas.end());
        return v;
    }();
    static const std::vector<ItemTributo> nenhuma;
    if (Banco == 33)
        return nenhuma;
    if (Banco == 341 || (Banco == 237 && Cnab240))
        return comDpvat;
    // The fallback for every other bank, including 237 without CNAB 240, so a bank unknown to this
    // function gets the eight instalments and not an empty list.
    return parcelas;
}

// Links each bank to the names of its payment-code controls, which follow no common pattern. The
// names are matched as text and must stay equal to those on the screen. The last member is given
// for 399 alone; the other rows take its default.
const std::vector<MembroCodigoPagamento>& MembrosCodigoPagamento()
{
    static const std::vector<MembroCodigoPagamento> m = {
        {341, L::Qualquer, "dbtCodigoPagamentoItau", "psqCodigoPagamentoItau", "dbtDescricaoPagamentoItau",
         "lblCodigoPagamentoItau", "pnlCodigoPagamento"},
        {237, L::Cnab240, "dbtCodigoPagamentoBradesco", "psqCodigoPagamentoBradesco", "dbtDescricaoPagamentoBradesco",
         "lblCodigoPagamentoBradesco", "pnlCodigoPagamentoBradesco"},
        {41, L::Qualquer, "edtBanrisulTributoCodPagamento", "btnBanrisulTributoCodPagamento",
         "dbtBanrisulTributoDescPagamento", "lblBanrisulTributoCodPagamento", "pnlCodigoPagamentoBanrisul"},
        {637, L::Qualquer, "edtSofisaTributoCodPagamento", "btnSofisaTributoCodPagamento",
         "dbtSofisaTributoDescPagamento", "lblSofisaTributoCodPagamento", "pnlCodigoPagamentoSofisa"},
        {756, L::Qualquer, "Edt_CodigoPagamentoSicoob", "SpBCodigoPagamentoSicoob", "DBT_DescricaoPagamentoSicoob",
         "Lbl_CodigoPagamentoSicoob", "pnlCodigoPagamentoSicoob"},
        {399, L::Qualquer, "DBEdit11", "SpeedButton9", "DBText4", "Label17", "pnlCodigoPagamentoHSBC", true},
    };
    return m;
}

// Lets one handler serve all the banks: the name of either the edit or its search button leads to
// the bank's row. The comparison is exact, case included, and nullptr means the control belongs to
// none of them.
const MembroCodigoPagamento* MembroCodigoPagamentoDe(const std::string& Controle)
{
    for (const MembroCodigoPagamento& m : MembrosCodigoPagamento())
        if (Controle == m.Edicao || Controle == m.Pesquisa)
            return &m;
    return nullptr;
}

// Tells whether a code is worth looking up. Blank text and zeros alone are not: "0000" gives
// false, while "0100" gives true because one character differs from zero.
bool ConsultaCodigoPagamento(const std::string& Codigo)
{
    const std::string c = sys::trim(Codigo);
    if (c.empty())
        return false;
    return !std::all_of(c.begin(), c.end(), [](char x) { return x == '0'; });
}

const char* const MsgCodigoPagamentoNaoLocalizado = "Atenção! \rCódigo de Pagamento não localizado!";
const char* const SqlPesquisaCodigoPagamento =
    "SELECT /*PRG #6018 */ codigo \"Código\", SUBSTR(descricao, 1, 250) \"Descrição\"\n"
    "  FROM ZEPTA_RH.PARAMETRO_PAGAMENTO_INSS";
// Finds one code, passed as the bound parameter. The description comes back whole here;
// ResultadoDoCodigoPagamento does the cutting.
const char* const SqlCodigoPagamento =
    "SELECT ID_PARAMETRO_PAGAMENTO_INSS, DESCRICAO FROM ZEPTA_RH.PARAMETRO_PAGAMENTO_INSS"
    " WHERE CODIGO = :CODIGO_PARAMETRO_PAG_INSS";

// Turns the outcome of the lookup into column writes and a warning flag, leaving the writing and
// the message to the caller. A write that has only a column name carries no value and empties that
// column.
ResultadoCodigoPagamento ResultadoDoCodigoPagamento(bool Hsbc, const std::optional<ParametroInss>& Achado)
{
    ResultadoCodigoPagamento r;
    if (Achado) {
        // The cut to 250 matches the SUBSTR of the search query, so typing a code and picking it
        // from the search store a description of the same maximum length.
        r.Escritas = {{"ID_PARAMETRO_PAGAMENTO_INSS", Achado->Id},
                      {"DESCRICAO_PARAMETRO_PAG_INSS", Achado->Descricao.substr(0, 250)}};
        return r;
    }
    // HSBC empties the description alone, silently; the others say so and empty both.
    r.Escritas = {{"DESCRICAO_PARAMETRO_PAG_INSS"}};
    // For HSBC the ID column gets no write, so it keeps what it held before the failed lookup.
    if (!Hsbc) {
        // Placed in front so that the ID is written before the description, the same order as when
        // the code is found.
        r.Escritas.insert(r.Escritas.begin(), EscritaForma {"ID_PARAMETRO_PAGAMENTO_INSS"});
        r.Avisa = true;
    }
    return r;
}

// The third value groups the codes by the document they are paid under, as the descriptions show:
// "1" DEBCAD, "2" reference, "3" CNPJ, "6" CEI, "7" NIT/PIS/PASEP, "8" NB and "9" collection
// title. This numbering is not that of ValoresTipoContribuinte, where CEI lines up with "4" and NB
// with "6", so the two must not be mixed.
const std::vector<CodigoGps>& CodigosGps()
{
    static const std::vector<CodigoGps> c = {
        {"1201", "Contribuinte Individual - Recolhimento Mensal - DEBCAD", "1"},
        {"3204", "ACAL - DEBCAD", "1"},
        {"4006", "Pagamento de Débito - DEBCAD", "1"},
        {"6440", "Dívida Ativa - Cobrança Amigável - DEBCAD", "1"},
        {"6009", "Dívida Ativa - Pagamento de Débito - Referência", "2"},
        {"6106", "Dívida Ativa - Parcelamento - Referência", "2"},
        {"6203", "Dívida Ativa - Pagamento de Débito - Órgão do Poder Público - Referência", "2"},
        {"6300", "Dívida Ativa - Parcelamento - Órgão do Poder Público - Referência", "2"},
        {"8001", "Parcelamento de Débito - Referência", "2"},
        {"8109", "Parcelamento de Débito - Pessoa Jurídica - Referência", "2"},
        {"8133", "Parcelamento de Débito - Órgão do Poder Público - Referência", "2"},
        {"8141", "Parcelamento Especial - Pessoa Jurídica - Referência", "2"},
        {"8150", "Parcelamento Especial - Pessoa Física - Referência", "2"},
        {"8168", "Parcelamento Especial - Órgão do Poder Público - Referência", "2"},
        {"8176", "Parcelamento Excepcional - Referência", "2"},
        {"8206", "Parcelamento Simplificado - Referência", "2"},
        {"8257", "Parcelamento - Órgão do Poder Público - Retenção no FPM/FPE - Referência", "2"},
        {"2003", "Simples CNPJ", "3"},
        {"2011", "Simples - Reclamatória Trabalhista CNPJ", "3"},
        {"2100", "Empresas em Geral CNPJ", "3"},
        {"2119", "Empresas em Geral CNPJ - Recolhimento exclusivo para Outras Entidades", "3"},
        {"2305", "Entidades Filantrópicas com Isenção Total ou Parcial CNPJ", "3"},
        {"2402", "Órgãos do Poder Público CNPJ", "3"},
        {"2437", "Órgãos do Poder Público CNPJ - Recolhimento sobre Contratação de Transportador Rodoviário Autônomo",
         "3"},
        {"2445", "Órgãos do Poder Público CNPJ - Recolhimento sobre Aquisição de Produto Rural", "3"},
        {"2500", "Recolhimento sobre a Receita Bruta de Espetáculos Desportivos e Contratos de Patrocínio CNPJ", "3"},
        {"2607", "Recolhimento sobre a Comercialização de Produto Rural CNPJ", "3"},
        {"2615", "Recolhimento sobre a Comercialização de Produto Rural CNPJ - Recolhimento exclusivo para o SENAR",
         "3"},
        {"2631", "Contribuição retida sobre a NF/Fatura da Empresa Prestadora de Serviço CNPJ", "3"},
        {"2640", "Contribuição retida sobre a NF/Fatura da Prestadora de Serviço CNPJ - Órgão do Poder Público", "3"},
        {"2909", "Reclamatória Trabalhista CNPJ", "3"},
        {"2917", "Reclamatória Trabalhista CNPJ - Recolhimento exclusivo para Outras Entidades", "3"},
        {"3000", "ACAL CNPJ", "3"},
        {"4103", "Pagamento de Débito CNPJ", "3"},
        {"4316", "Parcelamento de Débito CNPJ", "3"},
        {"5037", "Contribuição Previdenciária - Recolhimento Complementar CNPJ", "3"},
        {"5045", "Contribuição Previdenciária - Recolhimento Complementar - Outras Entidades CNPJ", "3"},
        {"5053", "Contribuição Previdenciária - Recolhimento sobre Décimo Terceiro Salário CNPJ", "3"},
        {"5061", "Contribuição Previdenciária - Recolhimento sobre Décimo Terceiro - Outras Entidades CNPJ", "3"},
        {"5088", "Contribuição Previdenciária - Órgão do Poder Público - Recolhimento Complementar CNPJ", "3"},
        {"5096", "Contribuição Previdenciária - Órgão do Poder Público - Décimo Terceiro Salário CNPJ", "3"},
        {"5100", "Contribuição Previdenciária - Entidades Filantrópicas - Recolhimento Complementar CNPJ", "3"},
        {"5118", "Contribuição Previdenciária - Entidades Filantrópicas - Décimo Terceiro Salário CNPJ", "3"},
        {"5126", "Contribuição Previdenciária - Simples - Recolhimento Complementar CNPJ", "3"},
        {"5134", "Contribuição Previdenciária - Simples - Décimo Terceiro Salário CNPJ", "3"},
        {"6408", "Dívida Ativa - Cobrança Amigável CNPJ", "3"},
        {"2208", "Empresas em Geral CEI", "6"},
        {"2216", "Empresas em Geral CEI - Recolhimento exclusivo para Outras Entidades", "6"},
        {"2321", "Entidades Filantrópicas com Isenção Total ou Parcial CEI", "6"},
        {"2429", "Órgãos do Poder Público CEI", "6"},
        {"2682", "Contribuição retida sobre a NF/Fatura da Prestadora de Serviço CEI", "6"},
        {"2704", "Recolhimento sobre a Comercialização de Produto Rural CEI", "6"},
        {"2712", "Recolhimento sobre a Comercialização de Produto Rural CEI - Recolhimento exclusivo para o SENAR",
         "6"},
        {"2801", "Reclamatória Trabalhista CEI", "6"},
        {"2810", "Reclamatória Trabalhista CEI - Recolhimento exclusivo para Outras Entidades", "6"},
        {"3107", "ACAL CEI", "6"},
        {"6432", "Dívida Ativa - Cobrança Amigável CEI", "6"},
        {"1007", "Contribuinte Individual - Recolhimento Mensal - NIT/PIS/PASEP", "7"},
        {"1104", "Contribuinte Individual - Recolhimento Trimestral - NIT/PIS/PASEP", "7"},
        {"1120", "Contribuinte Individual - Recolhimento Mensal - Com dedução de 45% - NIT/PIS/PASEP", "7"},
        {"1147", "Contribuinte Individual - Recolhimento Trimestral - Com dedução de 45% - NIT/PIS/PASEP", "7"},
        {"1406", "Facultativo - Recolhimento Mensal - NIT/PIS/PASEP", "7"},
        {"1457", "Facultativo - Recolhimento Trimestral - NIT/PIS/PASEP", "7"},
        {"1503", "Segurado Especial - Recolhimento Mensal - NIT/PIS/PASEP", "7"},
        {"1554", "Segurado Especial - Recolhimento Trimestral - NIT/PIS/PASEP", "7"},
        {"1600", "Empregado Doméstico - Recolhimento Mensal - NIT/PIS/PASEP", "7"},
        {"1651", "Empregado Doméstico - Recolhimento Trimestral - NIT/PIS/PASEP", "7"},
        {"1708", "Reclamatória Trabalhista - NIT/PIS/PASEP", "7"},
        {"6467", "Dívida Ativa - Cobrança Amigável - NIT/PIS/PASEP", "7"},
        {"6459", "Dívida Ativa - Cobrança Amigável - NB", "8"},
        {"9008", "Devolução de Benefício Recebido Indevidamente - NB", "8"},
        {"9016", "Devolução de Benefício Recebido Indevidamente - Parcelamento - NB", "8"},
        {"4200", "Pagamento de Débito - Número do Título de Cobrança", "9"},
        {"4308", "Parcelamento de Débito - Número do Título de Cobrança", "9"},
    };
    return c;
}

// Joins the codes with UNION ALL inside an outer SELECT, so that the sort applies to the whole
// list and can use the column aliases. As the list is quoted directly, a description must not
// contain an apostrophe.
std::string SqlCodigosGps()
{
    // Constant rows; the texts are the list's own, so they are quoted here, not bound.
    std::string s = "SELECT /*PRG #6018 */ * FROM (\n";
    bool primeiro = true;
    for (const CodigoGps& c : CodigosGps()) {
        s += primeiro ? "  " : "  UNION ALL ";
        s += std::string("SELECT '") + c.Codigo + "' \"Código\", '" + c.Descricao + "' \"Descrição\", '" +
            c.TipoDocumento + "' \"Tipo documento\" FROM DUAL\n";
        primeiro = false;
    }
    // The aliases have accents, spaces and mixed case, so they must be quoted exactly as in the
    // rows. Both keys are text, but types have one digit and codes four, so the order is also the
    // numeric one. The order of the list in CodigosGps does not matter.
    s += ") ORDER BY \"Tipo documento\", \"Código\"";
    return s;
}

// Gives "2" only for a row being inserted as an FGTS payment. In any other case it returns
// nothing, so a row that already exists is not given a new contributor type.
std::optional<std::string> TipoContribuinteDoFgts(bool Inserindo, bool PagamentoFgts)
{
    if (Inserindo && PagamentoFgts)
        return "2";
    return std::nullopt;
}

// Ties each bank to its FGTS check box and the page it belongs to. The table is needed because
// names such as "cxDBCheckBox1" and "cxDBCheckBox2" do not tell the bank; renaming a control on
// the screen means changing it here as well.
const std::vector<CaixaFgts>& CaixasFgts()
{
    static const std::vector<CaixaFgts> c = {
        {1, "ckPagFGTSBB", "TabDupBancariaBB"},
        {356, "ckPagFGTSReal", "TabDupBancariaReal"},
        {756, "CkBPgtoFGTSSicoob", "TbSContasTributosComCodigoBarrasSicoob"},
        {637, "cxDBCheckBox1", "tabSofisaContasTributosComCodigoBarras"},
        {41, "cxDBCheckBox2", "tabBanrisulContasTributosComCodigoBarras"},
    };
    return c;
}

} // namespace zepta::payables

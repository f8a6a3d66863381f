/*
 * Answers, for a code of one of two fixed lists, what changes around the payment page, as a plain
 * value that touches no control and no dataset. A table keyed by list name holds one row per code,
 * and AjustaListaFixa finds the row and picks between its two variants: the user just chose the
 * code, or the screen is showing a row. The caller applies the result. A list or code outside the
 * table gives a result whose Conhecida stays false.
 */
#include "module/payables/modality/ModalidadeListasFixas.h"

#include "platform/sys/Text.h"

#include <map>

namespace zepta::payables {

namespace sys = platform::sys;

// Named apart: the module's sources compile in batches.
namespace efeitos_lista_fixa {

// Three states, not two: igual is an empty optional and means the control keeps its present state,
// so a row that leaves a member out neither opens nor locks anything.
constexpr std::optional<bool> sim = true, nao = false, igual = std::nullopt;

// A value written by the choice: always, only on a new row, and (AoMostrar) also as the screen
// shows a new row.
struct Valor {
    const char* Coluna;
    const char* Texto = nullptr; // nullptr: emptied
    bool SoNovaLinha = false;
    // The rows that set this also set SoNovaLinha; on its own it would let the mere showing of a
    // stored row change that row.
    bool AoMostrar = false;
};

// A payee-bank edit: its page, the bank it takes while empty, and whether its exit waits for a
// bank above 0.
struct Saida {
    std::size_t Pagina;
    const char* Padrao = "";
    bool SoComBanco = false;
};

// A table row names just the members that differ, and each default means no effect. Designated
// initializers must follow the declaration order, so a new member has to be placed with the rows
// below in mind.
struct Linha {
    const char* Codigo;
    std::optional<std::size_t> Pagina = {};
    const char* Titulo = nullptr;
    const char* TituloAoMostrar = nullptr; // nullptr: Titulo
    std::optional<bool> Valor = igual, ValorAoMostrar = igual; // the second: as the screen shows
    std::optional<bool> Agencia = igual, Conta = igual;
    std::vector<std::pair<const char*, bool>> Visiveis = {};
    // The word struct is needed here: the member Valor above hides the type of the same name
    // inside this struct.
    std::vector<struct Valor> Escritas = {};
    std::optional<Saida> SaidaEscolha = {}, SaidaAoMostrar = {};
    // Acts on a choice alone, and the bank compared is the fixed "399" in AjustaListaFixa.
    bool LimpaBancoProprio = false; // the payee bank emptied while it is the list's own bank
};

const std::vector<struct Valor> semInss = {{"CODIGO_PARAMETRO_PAG_INSS"}, {"ID_PARAMETRO_PAGAMENTO_INSS"}};
// Takes the first list by value and appends the second, so the row's own writes come before the
// shared ones.
std::vector<struct Valor> mais(std::vector<struct Valor> a, const std::vector<struct Valor>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The older Bradesco layout: credit 0, DOC 1, third-party slip 2, OP cheque 3, DDA 4 (the pages
// and their captions are the page set-up's).
const std::vector<std::pair<const char*, bool>> tipoDocumento(bool v)
{
    // The two pairs exclude each other: true (code 01) shows the document type and hides the
    // balance time, false (code 05) does the reverse.
    return {{"Label45", v}, {"WimbelRadioGroup5", v}, {"Label3", !v}, {"WimbelDBDateTimeEdit1", !v}};
}
const std::vector<std::pair<const char*, bool>> horaDoc(bool v)
{
    return {{"lblWimbelDBDateTimeEdit4", v}, {"WimbelDBDateTimeEdit4", v}};
}

// HSBC: credit 0, boleto 1; its own bank 399. The purpose its forms 34, 30 and 31 write is the
// service types' (FinalidadeDaForma).
const Saida creditoHsbc {0, "399"};

// Built on the first call and then shared by reference. It copies semInss and creditoHsbc, so it
// must not be called before this file's constants are initialised.
const std::map<std::string, std::vector<Linha>>& tabelas()
{
    static const std::map<std::string, std::vector<Linha>> t = {
        {"DBComboBox1",
         {
             {.Codigo = "01",
              .Valor = sim,
              .Visiveis = tipoDocumento(true),
              .Escritas = {{"INSTRUCAO"}, {"TIPO_DOCUMENTO", "05", true, true}}},
             {.Codigo = "02", .Valor = nao},
             {.Codigo = "03", .Valor = sim, .Visiveis = horaDoc(false)},
             {.Codigo = "05", .Valor = sim, .Visiveis = tipoDocumento(false)},
             {.Codigo = "07", .Valor = nao, .Visiveis = horaDoc(true), .Escritas = {{"CAMPO_LIVRE", "C", true}}},
             {.Codigo = "08", .Valor = sim, .Visiveis = horaDoc(true)},
             {.Codigo = "31", .Valor = nao, .SaidaEscolha = Saida {2, "", true}, .SaidaAoMostrar = Saida {2, "", true}},
         }},
        {"DBComboBox2",
         {
             {.Codigo = "01",
              .Pagina = 0,
              .Titulo = "Crédito em Conta Corrente",
              .Valor = sim,
              .Agencia = sim,
              .Conta = sim,
              .Escritas = mais({{"TIPO_CONTA", "1", true}}, semInss),
              .SaidaEscolha = creditoHsbc},
             {.Codigo = "02",
              .Pagina = 0,
              .Titulo = "Crédito Administrativo",
              .ValorAoMostrar = sim,
              .Agencia = sim,
              .Conta = nao,
              .Escritas = semInss,
              .SaidaEscolha = creditoHsbc},
             {.Codigo = "03",
              .Pagina = 0,
              .Titulo = "DOC - Documento de Ordem de Crédito",
              .Valor = sim,
              .Agencia = sim,
              .Conta = sim,
              .Escritas = semInss},
             {.Codigo = "05",
              .Pagina = 0,
              .Titulo = "Crédito em Conta Poupança",
              .Valor = sim,
              .Agencia = nao,
              .Conta = sim,
              .Visiveis = {{"WimbelRadioGroup5", false}},
              .Escritas = mais({{"TIPO_CONTA", "2"}}, semInss),
              .SaidaEscolha = creditoHsbc},
             {.Codigo = "07",
              .Pagina = 0,
              .Titulo = "Emissão de Cheque Salário",
              .Agencia = nao,
              .Conta = nao,
              .Escritas = semInss,
              .SaidaEscolha = creditoHsbc},
             {.Codigo = "34",
              .Pagina = 0,
              .Titulo = "Arrecadação de Tributos Federeais",
              .Agencia = nao,
              .Conta = nao,
              .SaidaEscolha = creditoHsbc},
             {.Codigo = "30",
              .Pagina = 1,
              .Titulo = "Liquidação de Títulos em Carteira de Cobrança no HSBC",
              .Escritas = {{"TIPO_CONTA", "1"}},
              .SaidaEscolha = Saida {1, "399"},
              .SaidaAoMostrar = Saida {1, "", true}},
             {.Codigo = "31",
              .Pagina = 1,
              .Titulo = "Liquidação de Títulos em Carteira de Cobrança em outros Bancos",
              .TituloAoMostrar = "Liquidação de Títulos em Carteira em outros Bancos",
              .Escritas = {{"TIPO_CONTA", "1"}},
              .SaidaAoMostrar = Saida {1, "", true},
              .LimpaBancoProprio = true},
         }},
    };
    return t;
}

} // namespace efeitos_lista_fixa

using namespace efeitos_lista_fixa;

// Example: code "05" of DBComboBox2 chosen by the user gives page 0, an editable value, a locked
// agency, an open account, TIPO_CONTA "2", both INSS columns emptied, and page 0's bank exit with
// "399" as default.
AjusteListaFixa AjustaListaFixa(const std::string& Lista, const std::string& Codigo, bool Escolha, bool Inserindo,
                                const std::string& BancoFornecedor)
{
    AjusteListaFixa r;
    const auto t = tabelas().find(Lista);
    if (t == tabelas().end())
        return r;
    // Trimmed because the codes are compared whole; a blank code matches no row.
    const std::string codigo = sys::trim(Codigo);
    const Linha* l = nullptr;
    for (const Linha& i : t->second)
        if (codigo == i.Codigo)
            l = &i;
    if (!l)
        return r;
    r.Conhecida = true;
    r.Pagina = l->Pagina;
    // Code 31 of DBComboBox2 has a shorter caption for showing than for choosing. With no caption
    // at all Titulo stays empty, which the caller takes as leave the caption alone.
    if (const char* titulo = !Escolha && l->TituloAoMostrar ? l->TituloAoMostrar : l->Titulo)
        r.Titulo = titulo;
    // Code 02 of DBComboBox2 sets the showing variant alone: showing the row opens the value edit,
    // choosing the code leaves it as it was.
    r.ValorEditavel = !Escolha && l->ValorAoMostrar ? l->ValorAoMostrar : l->Valor;
    r.AgenciaAberta = l->Agencia;
    r.ContaAberta = l->Conta;
    for (const auto& [nome, visivel] : l->Visiveis)
        r.Visiveis.emplace_back(nome, visivel);
    // Moving from code 30 to 31 leaves "399" in the row, which does not suit a slip of another
    // bank, so it is emptied ahead of the row's other writes.
    if (Escolha && l->LimpaBancoProprio && sys::trim(BancoFornecedor) == "399")
        r.Escritas.push_back({"CODIGO_BANCO_FORNECEDOR"});
    for (const struct Valor& v : l->Escritas) {
        // For code 01 of DBComboBox1, TIPO_DOCUMENTO "05" is written on a new row both when chosen
        // and when shown, and never on a stored one; INSTRUCAO is emptied on a choice, new row or
        // not.
        if ((v.SoNovaLinha && !Inserindo) || (!Escolha && !v.AoMostrar))
            continue;
        EscritaForma w {v.Coluna};
        if (v.Texto)
            w.Valor = v.Texto;
        r.Escritas.push_back(std::move(w));
    }
    // Code 30 of DBComboBox2 differs here: a choice defaults the bank to "399" and runs the exit,
    // while a showing gives no default and asks for a bank above 0.
    if (const std::optional<Saida>& s = Escolha ? l->SaidaEscolha : l->SaidaAoMostrar) {
        r.PaginaSaida = s->Pagina;
        r.BancoPadrao = s->Padrao;
        r.SaidaSoComBanco = s->SoComBanco;
    }
    return r;
}

} // namespace zepta::payables

#pragma once
// The rules of the settlement report and its e-mail, as pure functions over small inputs: which
// lots the order detail hands the report, the summary values of layout A, the seller's recipient
// list, the grand total's display format and the template's placeholders.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zepta::purchase_orders {

// The lots the detail's "Imprimir Acerto" takes: with "Imprimir recibo único" checked, every
// lot of the list when fewer than two rows are selected, else the selected ones; unchecked, the
// focused lot.
struct EntradaLotesAcerto {
    bool ReciboUnico = false;
    std::vector<double> Lista; // the lot list, in its order
    std::vector<double> Selecionados; // in the order they were selected
    std::optional<double> Focado;
};
std::vector<double> LotesDoAcerto(const EntradaLotesAcerto& e);

// One lot of layout A's report: the amounts of its rows and what its settlements recorded.
struct LoteAcertoA {
    double Valor = 0; // sum of its rows' amounts, each rounded to 4 decimals
    double FunruralCalculado = 0; // sum of its rows' Funrural at the detail's rate, each rounded to 2
    std::optional<double> FunruralLiquidado; // what its settlements recorded, when they did
    double Despesas = 0, Fundesa = 0, Irrf = 0, Csll = 0;
    double BonusFidelidade = 0, BonusQualidade = 0, BonusUe = 0; // percentages
    bool HabilitadoUe = false;
};
struct EntradaAcertoA {
    std::vector<LoteAcertoA> Lotes;
    double PesoLiquido = 0; // of every row
    bool PorArroba = true; // the company buys per arroba
    double Adiantamento = 0; // typed, or recorded by the order's settlements
    double Fundepec = 0, Fundeinfra = 0, DescontoTfsa = 0;
    double Comissao = 0, Frete = 0, Gta = 0; // 0 unless the company prints them
    bool ProgramaBonus = false; // the company runs the bonus programme and the order takes part
    bool ImprimeInss = false; // the Funrural is deducted
};
struct TotaisAcertoA {
    double TotalGeral = 0, Despesas = 0, Funrural = 0, Fundepec = 0, Fundesa = 0, Fundeinfra = 0;
    double Irrf = 0, Csll = 0, BonusFidelidade = 0, BonusQualidade = 0, BonusUe = 0;
    double ValorTotalGeral = 0, ValorUnitarioMedio = 0;
};
TotaisAcertoA CalculaTotaisAcertoA(const EntradaAcertoA& e);

// The settled Funrural of the lots of one settlement: per lot round(Σ amount × rate / 100, 2),
// and the lot with the smallest id takes the difference to the settlement's recorded value.
std::map<double, double> FunruralPorLote(const std::map<double, double>& valorPorLote, double aliquota,
                                         double valorAcerto);

// The seller's recipients: the entity's e-mail and its personal e-mails, blanks skipped,
// joined with ";".
std::string DestinatariosPecuarista(const std::string& email, const std::vector<std::string>& pessoais);

// The grand total's format by the order's currency description.
std::string FormatoTotalGeral(const std::string& moeda);

// The template's texts with the report's values.
struct TextoEmail {
    std::string Assunto, Mensagem;
};
struct ValoresEmail {
    std::string DataAbate, NomeFantasiaEmpresa, CidadeEmpresa, UfEmpresa, Pecuarista;
};
TextoEmail SubstituiModelo(const std::string& assunto, const std::string& mensagem, const ValoresEmail& v);

} // namespace zepta::purchase_orders

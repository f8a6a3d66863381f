#include "module/payables/titles/U_TituloPagarHistoricoRelatorio.h"

#include "module/common/U_LinhasRelatorio.h"
#include "module/forms/U_SaidaRelatorio.h"

#include <span>
#include <vector>

namespace zepta::payables {

namespace rpt = platform::report;

namespace {

constexpr const char* kLinhaProduto = " Zepta - Contas a Pagar";
constexpr const char* kFormatoValor = "#,0.00;-#,0.00";

// Column positions of a history line (millimetres from the left margin).
const ColunaRelatorio kColunas[] = {
    {"Conc.", "CONCILIADO", 0, 8},
    {"Data", "DATA", 9, 16, "dd/mm/yyyy", rpt::Alignment::Left},
    {"Tipo", "CODIGO_TIPO_BAIXA", 26, 8},
    {"Moeda", "CIFRA", 35, 9},
    {"Bruto", "VALOR_BRUTO", 45, 18, kFormatoValor},
    {"Acréscimos", "ACRESCIMOS", 64, 17, kFormatoValor},
    {"Descontos", "DESCONTOS", 82, 16, kFormatoValor},
    {"Líquido", "VALOR_LIQUIDO", 99, 18, kFormatoValor},
    {"Banco", "CODIGO_BANCO", 118, 9},
    {"Agência", "CODIGO_AGENCIA", 128, 11},
    {"Conta", "NUMERO_CONTA", 140, 13},
    {"Documento", "DOCUMENTO", 154, 22},
    {"Usuário", "USUARIO", 177, 13},
};

// A caption with its value as a fixed text beside it (the title's data and the screen's totals).
std::vector<rpt::BandRow> ParHistorico(const char* rotulo, const char* nome, const std::string& valor,
                                       bool mesmaLinha = false)
{
    return {{.caption = rotulo, .sameLine = mesmaLinha, .captionName = std::string("ppLabel") + nome},
            {.caption = valor, .sameLine = true, .captionName = std::string("ppValor") + nome}};
}

void Junta(std::vector<rpt::BandRow>& linhas, std::vector<rpt::BandRow> mais)
{
    for (rpt::BandRow& r : mais)
        linhas.push_back(std::move(r));
}

} // namespace

THistoricoPagamentoRelatorio::THistoricoPagamentoRelatorio(platform::db::DataSet& baixas,
                                                           const DadosHistoricoPagamento& d)
    : linhas_(baixas)
{
    rpt::Report& r = ppReport1;
    r.name = "ppReport1";
    r.title = "Histórico Pagamento";
    r.page = rpt::PageSetup::a4(10);
    r.source = &linhas_;
    r.printWhenEmpty = false;
    const double largura = r.page.bodyWidth();
    const rpt::RowStyle linhas {.width = largura};

    // Header: the logo, the title of the report and the payable title.
    rpt::Band& cab = r.pageHeader();
    cab.name = "ppHeaderBand1";
    logo_ = &cab.add<rpt::Image>("ppImage1");
    logo_->setBounds(0, 0, 36, 16);
    logo_->fit = rpt::ImageFit::Proportional;
    cab.addRows({{.caption = "Histórico Pagamento", .font = FonteRelatorio(12, true), .captionName = "ppLabelTitulo"}},
                {.left = 40, .width = largura - 40});
    std::vector<rpt::BandRow> titulo = ParHistorico("Empresa:", "Empresa", d.Empresa);
    Junta(titulo, ParHistorico("N° Título:", "NumeroTitulo", d.NumeroTitulo));
    Junta(titulo, ParHistorico("Fornecedor:", "Fornecedor", d.Fornecedor));
    Junta(titulo, ParHistorico("Vencimento:", "Vencimento", d.Vencimento));
    Junta(titulo, ParHistorico("Valor:", "Valor", d.Valor, true));
    cab.addRows(std::move(titulo), {.left = 40, .top = 2, .width = largura - 40});
    std::vector<rpt::BandRow> titulos = TitulosColunas(kColunas, "ppLabelColuna");
    rpt::RowStyle estiloTitulos = linhas;
    estiloTitulos.top = 3;
    cab.addRows(std::move(titulos), estiloTitulos);
    cab.beforePrint = [this](rpt::Band&) { zepta::forms::CarregaLogotipo(*logo_); };

    // One line per history row.
    rpt::Band& det = r.detail();
    det.name = "ppDetailBand1";
    det.addRows(CelulasColunas(kColunas, "fld"), linhas);

    // Summary: the values of the screen's panels.
    rpt::Band& sum = r.summary();
    sum.name = "ppSummaryBand1";
    std::vector<rpt::BandRow> resumo = ParHistorico("Original", "Original", d.Original);
    Junta(resumo, ParHistorico("Atualizado", "Atualizado", d.Atualizado));
    if (d.Resumo.LinhaNacional)
        Junta(resumo, ParHistorico(d.Resumo.CaptionNacional.c_str(), "LiquidadoNacional", d.LiquidadoNacional));
    if (d.Resumo.LinhaEstrangeira)
        Junta(resumo,
              ParHistorico(d.Resumo.CaptionEstrangeira.c_str(), "LiquidadoEstrangeiro", d.LiquidadoEstrangeiro));
    Junta(resumo, ParHistorico("Em Aberto", "EmAberto", d.EmAberto));
    rpt::RowStyle estiloResumo = linhas;
    estiloResumo.top = 3;
    estiloResumo.width = 90;
    sum.addRows(std::move(resumo), estiloResumo);

    // Footer: the product, the print date and time, the page.
    rpt::Band& rod = r.pageFooter();
    rod.name = "ppFooterBand1";
    const auto sistema = zepta::forms::LinhaSistema;
    rpt::BandRow produto {.caption = kLinhaProduto, .font = FonteRelatorio(8, false), .captionName = "ppLabelProduto"};
    produto.ruleBelow = false;
    rpt::BandRow pagina =
        sistema("Página:", "ppLabelPagina", rpt::SystemVariable::PageNumber, "ppSystemVariablePagina", 160, 0);
    pagina.alignment = rpt::Alignment::Right;
    rpt::RowStyle rodape = linhas;
    rodape.top = 2;
    rod.addRows(
        {produto,
         sistema("Emissão :", "ppLabelEmissao", rpt::SystemVariable::PrintDateTime, "ppSystemVariableData", 90, 40),
         pagina},
        rodape);
}

} // namespace zepta::payables

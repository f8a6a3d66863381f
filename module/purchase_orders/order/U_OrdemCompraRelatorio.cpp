#include "module/purchase_orders/order/U_OrdemCompraRelatorio.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_Formatos.h"
#include "module/common/U_LinhasRelatorio.h"
#include "module/forms/U_Preview.h"
#include "module/forms/U_SaidaRelatorio.h"
#include "module/purchase_orders/order/TotaisOrdemCompra.h"
#include "module/purchase_orders/order/U_ColunasRelatorio.h"
#include "platform/report/Render.h"
#include "platform/sys/Documents.h"
#include "platform/sys/Rounding.h"
#include "platform/ui/Form.h"

#include <span>
#include <string_view>
#include <vector>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace rpt = platform::report;
namespace ui = platform::ui;

namespace {

// The items of the order, each with the company, the order header, the assessor, the seller,
// the property, the carrier, the order's totals, the company's parameters and the price table's
// prices for the item's species. Items are outer-joined so that an order without items still
// gives its header row.
const char* const kRelatorio =
    "SELECT C.ID_ORDEM_COMPRA_GADO, C.CODIGO_EMPRESA, C.SITUACAO, C.DATA_COMPRA, C.DATA_EMBARQUE, C.DATA_ABATE,\n"
    "       C.DATA_EMISSAO, C.OBSERVACAO, C.OBSERVACAO_RECEBIMENTO, C.QUANTIDADE_CAMINHAO, C.KM_FRETE,\n"
    "       C.VALOR_TOTAL_FRETE, C.TIPO_FRETE, C.PESO_MORTO, C.ID_PRECO_ORIGINACAO, C.JUSTIFICATIVA_ACIMA_TABELA,\n"
    "       E.RAZAO_SOCIAL RAZAO_SOCIAL_EMPRESA, E.ENDERECO || ' ' || E.NUMERO ENDERECO_EMPRESA,\n"
    "       E.CIDADE || ' - ' || E.UF MUNICIPIO_EMPRESA, E.CEP CEP_EMPRESA,\n"
    "       E.FONE || ' / ' || E.FAX FONE_FAX_EMPRESA,\n"
    "       ZEPTA.FORMATA_CNPJ(E.CGC) || ' / ' || E.INSCRICAO_ESTADUAL CNPJ_IE_EMPRESA,\n"
    "       E.SMTP HOST_SMTP, E.PORTA PORTA_SMTP, E.SMTP HOST_POP3, E.POP3 PORTA_POP3,\n"
    "       E.POSSUI_CONEXAO_SEGURA_SSL, E.UTILIZA_AUTENTICACAO_SERVIDOR, E.GRAVAR_SENHA_AUTENTICACAO,\n"
    "       E.SENHA_AUTENTICACAO, E.E_MAIL_COMPRADOR,\n"
    "       TO_CHAR(SYSDATE, 'DD') || ' de ' || DECODE(TO_CHAR(SYSDATE, 'MM'), '01', 'Janeiro', '02', 'Fevereiro',\n"
    "           '03', 'Março', '04', 'Abril', '05', 'Maio', '06', 'Junho', '07', 'Julho', '08', 'Agosto',\n"
    "           '09', 'Setembro', '10', 'Outubro', '11', 'Novembro', 'Dezembro') || ' de ' || TO_CHAR(SYSDATE, 'YYYY') "
    "\"Emissão\",\n"
    "       A.CODIGO_ENTIDADE CODIGO_ASSESSOR, A.NOME NOME_ASSESSOR,\n"
    "       P.CODIGO_ENTIDADE CODIGO_PECUARISTA, P.NOME NOME_PECUARISTA, P.E_MAIL E_MAIL_PECUARISTA,\n"
    "       P.FONE FONE_PECUARISTA, P.FAX FAX_PECUARISTA, P.TIPO_ENTIDADE, P.RG_INSCRICAO,\n"
    "       R.DESCRICAO PROPRIEDADE_RURAL, R.INSCRICAO_PRODUTOR, R.ENDERECO || ' ' || R.NUMERO ENDERECO_PROPRIEDADE,\n"
    "       R.CEP CEP_PROPRIEDADE, CI.DESCRICAO CIDADE_PROPRIEDADE, CI.UF UF_PROPRIEDADE,\n"
    "       NVL(R.CNPJ_PROPRIEDADE, CASE WHEN P.TIPO_ENTIDADE = 'F' AND PE.POSSUI_CNPJ = 1 THEN PE.CNPJ\n"
    "                                    ELSE P.CPF_CNPJ END) CPF_CNPJ,\n"
    "       T.RAZAO_SOCIAL RAZAO_SOCIAL_TRANSPORTADORA,\n"
    "       DECODE(C.PESO_MORTO, 1, 'Morto', 'Vivo') PESO,\n"
    "       DECODE(C.TIPO_FRETE, 'C', 'A Cargo do Comprador', 'A Cargo do Produtor') FRETE,\n"
    "       I.ID_ITEM_ORDEM_COMPRA_GADO, I.ID_ESPECIE_GADO, EG.DESCRICAO ESPECIE_GADO, I.QUANTIDADE, I.PESO_MEDIO,\n"
    "       I.VALOR_PAUTA, I.VALOR_ARROBA, I.PESO_MEDIO * I.VALOR_ARROBA * I.QUANTIDADE VALOR_ITEM,\n"
    "       (SELECT";
// The order's total, then the rest of the statement.
const char* const kRelatorioDepoisDoTotal =
    "          FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO I WHERE I.ID_ORDEM_COMPRA_GADO = C.ID_ORDEM_COMPRA_GADO)"
    " TOTAL_ORDEM,\n"
    "       NVL((SELECT SUM(IT.QUANTIDADE) FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO IT\n"
    "             WHERE IT.ID_ORDEM_COMPRA_GADO = C.ID_ORDEM_COMPRA_GADO), 0) TOTAL_CABECAS,\n"
    "       PA.APROVACAO_ORDEM_COMPRA, POI.VALOR_BASE, POI.VALOR_MARGEM_NEGOCIACAO, PC.TERMO_DE_ACEITE,\n"
    "       USER USUARIO_BANCO,\n"
    "       NVL(ZEPTA_PEC.PKG_PROPRIEDADE_RURAL_DISTANC.DISTANCIA_PROPRIEDADE_RURAL(C.ID_PROPRIEDADE_RURAL, "
    "C.CODIGO_EMPRESA, 'T'), 0) +\n"
    "       NVL(ZEPTA_PEC.PKG_PROPRIEDADE_RURAL_DISTANC.DISTANCIA_PROPRIEDADE_RURAL(C.ID_PROPRIEDADE_RURAL, "
    "C.CODIGO_EMPRESA, 'A'), 0) KM_TOTAL\n"
    "  FROM ZEPTA_PEC.ORDEM_COMPRA_GADO C,\n"
    "       ZEPTA_FIS.EMPRESA E, ZEPTA_VEN.ENTIDADE A, ZEPTA_VEN.ENTIDADE P, ZEPTA_PEC.PECUARISTA PE,\n"
    "       ZEPTA_PEC.PROPRIEDADE_RURAL R, ZEPTA_FIN.CIDADE CI, ZEPTA_VEN.TRANSPORTADORA T,\n"
    "       ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO I, ZEPTA_PEC.ESPECIE_GADO EG, ZEPTA_PEC.PARAMETROS PA,\n"
    "       ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO PC, ZEPTA_PEC.PRECO_ORIGINACAO_ITEM POI\n"
    " WHERE C.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
    "   AND E.CODIGO_EMPRESA(+) = C.CODIGO_EMPRESA\n"
    "   AND A.ID_ENTIDADE(+) = C.ID_ENTIDADE_ACESSOR\n"
    "   AND P.ID_ENTIDADE(+) = C.ID_ENTIDADE_PROPRIETARIO\n"
    "   AND PE.ID_ENTIDADE(+) = C.ID_ENTIDADE_PROPRIETARIO\n"
    "   AND R.ID_PROPRIEDADE_RURAL(+) = C.ID_PROPRIEDADE_RURAL\n"
    "   AND CI.ID_CIDADE(+) = R.ID_CIDADE\n"
    "   AND T.SEQUENCIAL_TRANSPORTADORA(+) = C.SEQUENCIAL_TRANSPORTADORA\n"
    "   AND I.ID_ORDEM_COMPRA_GADO(+) = C.ID_ORDEM_COMPRA_GADO\n"
    "   AND EG.ID_ESPECIE_GADO(+) = I.ID_ESPECIE_GADO\n"
    "   AND PA.CODIGO_EMPRESA(+) = C.CODIGO_EMPRESA\n"
    "   AND PC.CODIGO_EMPRESA(+) = C.CODIGO_EMPRESA\n"
    "   AND POI.ID_PRECO_ORIGINACAO(+) = C.ID_PRECO_ORIGINACAO\n"
    "   AND POI.ID_ESPECIE_GADO(+) = I.ID_ESPECIE_GADO\n"
    " ORDER BY I.ID_ITEM_ORDEM_COMPRA_GADO";

// The order's advances by payment date. The bank is outer-joined: an advance whose bank row is
// gone still prints and counts in the total.
const char* const kRelatorioAdiantamento =
    "SELECT A.ID_ADIANTAMENTO_COMPRA_GADO, A.ID_ORDEM_COMPRA_GADO, A.DATA_PAGAMENTO \"Data\", A.TIPO \"Tipo\",\n"
    "       A.FAVORECIDO \"Favorecido\", A.CODIGO_BANCO || ' - ' || B.NOME \"Banco\", A.CODIGO_BANCO, B.NOME "
    "NOME_BANCO,\n"
    "       A.AGENCIA \"Agência\", A.CONTA_CORRENTE \"Conta Corrente\", A.VALOR \"Valor\", A.DEDUZ_ACERTO_FINAL\n"
    "  FROM ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO A, ZEPTA_FIN.BANCO B\n"
    " WHERE A.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
    "   AND B.CODIGO_BANCO(+) = A.CODIGO_BANCO\n"
    " ORDER BY A.DATA_PAGAMENTO, A.ID_ADIANTAMENTO_COMPRA_GADO";

// The suite's product-line caption of the footers.
constexpr const char* kLinhaProduto = " Zepta - Compra de Gado";

std::string Inteiro(double v) { return std::to_string(platform::sys::roundToInteger(v)); }

} // namespace

struct TRelatorioOrdemCompra::Impl {
    explicit Impl(TRelatorioOrdemCompra& r)
        : linhas(r.Q_Relatorio)
        , linhasAdiantamento(r.Q_RelatorioAdiantamento)
    {
    }
    TLinhasDataSet linhas;
    TLinhasDataSet linhasAdiantamento;
    rpt::Image* logo = nullptr;
    rpt::Label* titulo = nullptr;
    rpt::SubReport* adiantamentos = nullptr;
};

namespace {

void Linha(rpt::Band& b, const char* nome, rpt::LinePosition pos, double y, double w, double h)
{
    rpt::Line& l = b.add<rpt::Line>(nome);
    l.position = pos;
    l.setBounds(0, y, w, h);
}

rpt::BandRow SoCampo(const char* campo, double largura = 0) { return ParRelatorio("", "", campo, largura); }
rpt::BandRow SoRotulo(const char* rotulo, const char* nome) { return {.caption = rotulo, .captionName = nome}; }

// Column positions of the items and of the advances (millimetres from the left margin).
const ColunaRelatorio kColunasItens[] = {
    {"Espécie do Gado", "ESPECIE_GADO", 0, 60},
    {"Quantidade", "QUANTIDADE", 60, 24, FormatoValor},
    {"Média de Peso", "PESO_MEDIO", 86, 24, FormatoValor},
    {"Valor Pauta", "VALOR_PAUTA", 112, 24, FormatoValor},
    {"Valor Arroba", "VALOR_ARROBA", 138, 24, FormatoValor},
    {"Valor Item", "VALOR_ITEM", 164, 26, FormatoValor},
};
const ColunaRelatorio kColunasAdiantamentos[] = {
    {"Data", "Data", 0, 18, "dd/mm/yyyy", rpt::Alignment::Left},
    {"Tipo", "Tipo", 19, 22},
    {"Favorecido", "Favorecido", 42, 44},
    {"Banco", "Banco", 87, 36},
    {"Agência", "Agência", 124, 16},
    {"Conta Corrente", "Conta Corrente", 141, 24},
    {"Valor", "Valor", 166, 24, FormatoValor},
};

} // namespace

TRelatorioOrdemCompra::TRelatorioOrdemCompra()
    : impl_(std::make_unique<Impl>(*this))
{
    PreparaConsulta(Q_Relatorio, "Q_Relatorio", {kRelatorio, kValorTotalOrdemCompra, kRelatorioDepoisDoTotal});
    PreparaConsulta(Q_RelatorioAdiantamento, "Q_RelatorioAdiantamento", kRelatorioAdiantamento);

    rpt::Report& r = ppReport1;
    r.name = "ppReport1";
    r.title = "Ordem de Compra";
    r.page = rpt::PageSetup::a4(10);
    r.source = &impl_->linhas;
    r.printWhenEmpty = false;
    const double largura = r.page.bodyWidth();
    const rpt::RowStyle linhas {.width = largura};

    // Page header: the company beside its logo, and the title.
    rpt::Band& cab = r.pageHeader();
    cab.name = "ppHeaderBand1";
    cab.height = 34;
    impl_->logo = &cab.add<rpt::Image>("ppImage1");
    impl_->logo->setBounds(0, 0, 40, 20);
    impl_->logo->fit = rpt::ImageFit::Proportional;
    rpt::BandRow empresa = SoCampo("RAZAO_SOCIAL_EMPRESA");
    empresa.font = FonteRelatorio(11, true);
    cab.addRows({empresa, ParRelatorio("Endereço:", "ppLabelEndereco", "ENDERECO_EMPRESA"),
                 ParRelatorio("Município:", "ppLabelMunicipio", "MUNICIPIO_EMPRESA"),
                 ParRelatorio("Fone/Fax:", "ppLabelFoneFax", "FONE_FAX_EMPRESA"),
                 ParRelatorio("CNPJ / I.E.", "ppLabelCnpjIe", "CNPJ_IE_EMPRESA")},
                {.left = 44, .width = largura - 44});
    cab.addRows({{.caption = "Ordem de Compra ",
                  .alignment = rpt::Alignment::Center,
                  .font = FonteRelatorio(14, true),
                  .captionName = "ppLabelTitulo"}},
                {.top = 26, .width = largura});
    impl_->titulo = dynamic_cast<rpt::Label*>(cab.find("ppLabelTitulo"));
    Linha(cab, "ppLineCabecalho", rpt::LinePosition::Bottom, 0, largura, cab.height);
    cab.beforePrint = [this](rpt::Band&) {
        zepta::forms::CarregaLogotipo(*impl_->logo);
        const rpt::Value id = impl_->linhas.value("ID_ORDEM_COMPRA_GADO");
        impl_->titulo->text = "Ordem de Compra " + (id.isNull() ? std::string() : Inteiro(id.asNumber()));
    };

    // Group over the order: the order's header and the column titles.
    rpt::Group& g = r.addGroup("ppGroup1", "ID_ORDEM_COMPRA_GADO");
    rpt::Band& gh = g.header;
    gh.name = "ppGroupHeaderBand1";
    rpt::RowStyle cabecalho = linhas;
    cabecalho.top = 2;
    gh.addRows({ParRelatorio("Emissão:", "ppLabelEmissao", "Emissão", 80),
                ParRelatorio("Assessor:", "ppLabelAssessor", "CODIGO_ASSESSOR", 14),
                NaMesmaLinha(SoCampo("NOME_ASSESSOR")),
                ParRelatorio("Pecuarista:", "ppLabelPecuarista", "CODIGO_PECUARISTA", 14),
                NaMesmaLinha(SoCampo("NOME_PECUARISTA", 80)),
                NaMesmaLinha(ParRelatorio("E-mail:", "ppLabelEmail", "E_MAIL_PECUARISTA")),
                ParRelatorio("Propriedade:", "ppLabelPropriedade", "PROPRIEDADE_RURAL"),
                ParRelatorio("Endereço:", "ppLabelEnderecoPropriedade", "ENDERECO_PROPRIEDADE", 110),
                NaMesmaLinha(ParRelatorio("CEP:", "ppLabelCep", "CEP_PROPRIEDADE")),
                ParRelatorio("CNPJ:", "ppLabelCnpj", "CPF_CNPJ", 60),
                NaMesmaLinha(ParRelatorio("I.E.:", "ppLabelIe", "INSCRICAO_PRODUTOR", 40)),
                ParRelatorio("Município:", "ppLabelMunicipioPropriedade", "CIDADE_PROPRIEDADE", 54),
                NaMesmaLinha(SoCampo("UF_PROPRIEDADE", 8)),
                NaMesmaLinha(ParRelatorio("Fone:", "ppLabelFone", "FONE_PECUARISTA", 36)),
                NaMesmaLinha(ParRelatorio("Fax:", "ppLabelFax", "FAX_PECUARISTA")),
                ParRelatorio("Transportadora:", "ppLabelTransportadora", "RAZAO_SOCIAL_TRANSPORTADORA", 96),
                NaMesmaLinha(ParRelatorio("Qtde. Veículos:", "ppLabelVeiculos", "QUANTIDADE_CAMINHAO", 20)),
                ParRelatorio("Frete:", "ppLabelFrete", "FRETE", 56),
                NaMesmaLinha(ParRelatorio("Peso:", "ppLabelPeso", "PESO", 26)),
                NaMesmaLinha(ParRelatorio("KM Total:", "ppLabelKm", "KM_TOTAL", 24, FormatoValor))},
               cabecalho);
    rpt::BandRow observacao = SoCampo("OBSERVACAO");
    observacao.memo = true;
    observacao.fieldName = "ppMemoObservacao";
    rpt::BandRow recebimento = SoCampo("OBSERVACAO_RECEBIMENTO");
    recebimento.memo = true;
    recebimento.fieldName = "ppMemoObservacaoRecebimento";
    rpt::RowStyle apos = linhas;
    apos.top = 1; // a little space above each part
    gh.addRows({SoRotulo("Observações Gerais", "ppLabelObservacoes"), observacao,
                SoRotulo("Observações Recebimento", "ppLabelObservacoesRecebimento"), recebimento},
               apos);
    gh.addRows(TitulosColunas(kColunasItens, "ppLabelColuna", 8), apos);

    // Detail: one line per item.
    rpt::Band& det = r.detail();
    det.name = "ppDetailBand1";
    det.height = 5;
    rpt::RowStyle celulas = linhas;
    celulas.top = 0.25;
    celulas.lineGap = 0.25;
    det.addRows(CelulasColunas(kColunasItens, "fld", std::nullopt), celulas);
    // The header row of an order without items prints no item line.
    det.beforePrint = [this](rpt::Band& b) { b.visible = !impl_->linhas.value("ID_ITEM_ORDEM_COMPRA_GADO").isNull(); };

    // Group footer: the totals under their columns, and the advances.
    rpt::Band& gf = g.footer;
    gf.name = "ppGroupFooterBand1";
    gf.height = 8;
    Linha(gf, "ppLineTotais", rpt::LinePosition::Top, 0, largura, 1);
    rpt::BandRow cabecas = NaMesmaLinha(SoCampo("TOTAL_CABECAS", kColunasItens[1].w));
    cabecas.column = kColunasItens[1].x;
    rpt::BandRow total = NaMesmaLinha(SoCampo("TOTAL_ORDEM", kColunasItens[5].w));
    total.column = kColunasItens[5].x;
    for (rpt::BandRow* t : {&cabecas, &total}) {
        t->displayFormat = FormatoValor;
        t->alignment = rpt::Alignment::Right;
        t->font = FonteRelatorio(8, true);
    }
    rpt::RowStyle totais = linhas;
    totais.top = 1.5;
    gf.addRows({SoRotulo("Totais", "ppLabelTotais"), cabecas, total}, totais);
    impl_->adiantamentos = &gf.addSubReport("ppSubReportAdiantamentos", &impl_->linhasAdiantamento);
    impl_->adiantamentos->setBounds(0, 8, largura, 0);
    rpt::Report& sub = impl_->adiantamentos->report;
    sub.name = "Adiantamentos";
    sub.page = r.page;
    sub.printWhenEmpty = false;
    rpt::Band& st = sub.titleBand();
    st.name = "ppTitleBandAdiantamentos";
    rpt::BandRow tituloAdiantamentos = SoRotulo("Adiantamentos", "ppLabelAdiantamentos");
    tituloAdiantamentos.font = FonteRelatorio(10, true);
    rpt::RowStyle tituloSub = linhas;
    tituloSub.top = 2;
    st.addRows({tituloAdiantamentos}, tituloSub);
    rpt::RowStyle titulosSub = linhas;
    titulosSub.top = 8;
    st.addRows(TitulosColunas(kColunasAdiantamentos, "ppLabelAdiantamento", 8), titulosSub);
    rpt::Band& sd = sub.detail();
    sd.name = "ppDetailBandAdiantamentos";
    sd.height = 5;
    sd.addRows(CelulasColunas(kColunasAdiantamentos, "fld", std::nullopt), celulas);
    rpt::Band& ss = sub.summary();
    ss.name = "ppSummaryBandAdiantamentos";
    ss.height = 6;
    Linha(ss, "ppLineTotalAdiantamento", rpt::LinePosition::Top, 0, largura, 1);
    ss.addRows({SoRotulo("Total Adiantamento", "ppLabelTotalAdiantamento")}, totais);
    // The sum stands under the advances' value column.
    rpt::AggregateField& soma = ss.add<rpt::AggregateField>("ppDBCalcTotalAdiantamento");
    soma.field = "Valor";
    soma.function = rpt::AggregateFunction::Sum;
    soma.displayFormat = FormatoValor;
    soma.alignment = rpt::Alignment::Right;
    soma.font = FonteRelatorio(8, true);
    soma.setBounds(kColunasAdiantamentos[6].x, 1.5, kColunasAdiantamentos[6].w, 4.5);
    // Only an order with advances shows them.
    gf.beforePrint = [this](rpt::Band&) { impl_->adiantamentos->visible = !Q_RelatorioAdiantamento.IsEmpty(); };

    // Summary: the acceptance term.
    rpt::Band& sum = r.summary();
    sum.name = "ppSummaryBand1";
    sum.height = 10;
    rpt::BandRow termo = SoCampo("TERMO_DE_ACEITE");
    termo.memo = true;
    termo.fieldName = "ppMemoTermoAceite";
    rpt::RowStyle resumo = linhas;
    resumo.top = 4;
    sum.addRows({termo}, resumo);

    // Page footer: product, user, print date and time, page.
    rpt::Band& rod = r.pageFooter();
    rod.name = "ppFooterBand1";
    rod.height = 8;
    Linha(rod, "ppLineRodape", rpt::LinePosition::Top, 0, largura, 1);
    const auto sistema = zepta::forms::LinhaSistema;
    rpt::BandRow produto = SoRotulo(kLinhaProduto, "ppLabelProduto");
    produto.font = FonteRelatorio(8, false);
    rpt::BandRow usuario = NaMesmaLinha(SoCampo("USUARIO_BANCO", 36));
    usuario.column = 60;
    rpt::BandRow pagina =
        sistema("Página:", "ppLabelPagina", rpt::SystemVariable::PageNumber, "ppSystemVariablePagina", 160, 0);
    pagina.alignment = rpt::Alignment::Right;
    rpt::RowStyle rodape = linhas;
    rodape.top = 2;
    rod.addRows(
        {produto, usuario,
         sistema("Emissão:", "ppLabelEmissaoRodape", rpt::SystemVariable::PrintDate, "ppSystemVariableData", 98, 18),
         sistema("", "", rpt::SystemVariable::PrintTime, "ppSystemVariableHora", 131, 12), pagina},
        rodape);
}

TRelatorioOrdemCompra::~TRelatorioOrdemCompra() = default;

void TRelatorioOrdemCompra::Abre(double IdOrdemCompra)
{
    Fecha();
    Q_Relatorio.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(IdOrdemCompra);
    Q_Relatorio.Open();
    // the document prints as a CPF or a CNPJ
    Q_Relatorio.FieldByName("CPF_CNPJ").OnGetText = [](db::Field& f, std::string& texto, bool) {
        texto = platform::sys::formatCpfCnpj(f.AsString());
    };
    Q_RelatorioAdiantamento.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(IdOrdemCompra);
    Q_RelatorioAdiantamento.Open();
}

void TRelatorioOrdemCompra::Fecha()
{
    Q_Relatorio.Close();
    Q_RelatorioAdiantamento.Close();
}

namespace {
// Closes the report's queries when the step that opened them ends, also on an error.
struct Fechamento {
    TRelatorioOrdemCompra& r;
    ~Fechamento() { r.Fecha(); }
};
} // namespace

void TRelatorioOrdemCompra::Imprime(double IdOrdemCompra, ui::Component* owner)
{
    Fechamento fechamento {*this};
    Abre(IdOrdemCompra);
    ComDialogo(zepta::forms::F_Preview, owner, [&](zepta::forms::TF_Preview& p) { p.Execute(ppReport1); });
}

rpt::Document TRelatorioOrdemCompra::Monta(double IdOrdemCompra, const rpt::TextMeasurer& measurer,
                                           const rpt::LayoutOptions& options)
{
    Fechamento fechamento {*this};
    Abre(IdOrdemCompra);
    return rpt::layout(ppReport1, measurer, options);
}

bool TRelatorioOrdemCompra::ExportaPdf(double IdOrdemCompra, const std::string& caminho)
{
    Fechamento fechamento {*this};
    Abre(IdOrdemCompra);
    return rpt::exportPdf(ppReport1, caminho);
}

} // namespace zepta::purchase_orders

#include "module/purchase_orders/U_OrdemCompraRelatorio.h"

#include "module/common/U_Formatos.h"
#include "module/common/U_LinhasRelatorio.h"
#include "module/forms/U_Preview.h"
#include "module/forms/U_SaidaRelatorio.h"
#include "platform/report/Render.h"
#include "platform/sys/Rounding.h"
#include "platform/ui/Form.h"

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
    "           '09', 'Setembro', '10', 'Outubro', '11', 'Novembro', 'Dezembro') || ' de ' || TO_CHAR(SYSDATE, 'YYYY') \"Emissão\",\n"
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
    "       NVL((SELECT SUM(IT.PESO_MEDIO * IT.VALOR_ARROBA * IT.QUANTIDADE) FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO IT\n"
    "             WHERE IT.ID_ORDEM_COMPRA_GADO = C.ID_ORDEM_COMPRA_GADO), 0) TOTAL_ORDEM,\n"
    "       NVL((SELECT SUM(IT.QUANTIDADE) FROM ZEPTA_PEC.ITEM_ORDEM_COMPRA_GADO IT\n"
    "             WHERE IT.ID_ORDEM_COMPRA_GADO = C.ID_ORDEM_COMPRA_GADO), 0) TOTAL_CABECAS,\n"
    "       PA.APROVACAO_ORDEM_COMPRA, POI.VALOR_BASE, POI.VALOR_MARGEM_NEGOCIACAO, PC.TERMO_DE_ACEITE,\n"
    "       USER USUARIO_BANCO,\n"
    "       NVL(ZEPTA_PEC.PKG_PROPRIEDADE_RURAL_DISTANC.DISTANCIA_PROPRIEDADE_RURAL(C.ID_PROPRIEDADE_RURAL, C.CODIGO_EMPRESA, 'T'), 0) +\n"
    "       NVL(ZEPTA_PEC.PKG_PROPRIEDADE_RURAL_DISTANC.DISTANCIA_PROPRIEDADE_RURAL(C.ID_PROPRIEDADE_RURAL, C.CODIGO_EMPRESA, 'A'), 0) KM_TOTAL\n"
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
    "       A.FAVORECIDO \"Favorecido\", A.CODIGO_BANCO || ' - ' || B.NOME \"Banco\", A.CODIGO_BANCO, B.NOME NOME_BANCO,\n"
    "       A.AGENCIA \"Agência\", A.CONTA_CORRENTE \"Conta Corrente\", A.VALOR \"Valor\", A.DEDUZ_ACERTO_FINAL\n"
    "  FROM ZEPTA_PEC.ADIANTAMENTO_COMPRA_GADO A, ZEPTA_FIN.BANCO B\n"
    " WHERE A.ID_ORDEM_COMPRA_GADO = :ID_ORDEM_COMPRA_GADO\n"
    "   AND B.CODIGO_BANCO(+) = A.CODIGO_BANCO\n"
    " ORDER BY A.DATA_PAGAMENTO, A.ID_ADIANTAMENTO_COMPRA_GADO";

// The suite's product-line caption of the footers.
constexpr const char* kLinhaProduto = " Zepta - Compra de Gado";

std::string Inteiro(double v)
{
    return std::to_string(platform::sys::roundToInteger(v));
}

} // namespace

struct TRelatorioOrdemCompra::Impl {
    explicit Impl(TRelatorioOrdemCompra& r) : linhas(r.Q_Relatorio), linhasAdiantamento(r.Q_RelatorioAdiantamento) {}
    TLinhasDataSet linhas;
    TLinhasDataSet linhasAdiantamento;
    rpt::Image* logo = nullptr;
    rpt::Label* titulo = nullptr;
    rpt::SubReport* adiantamentos = nullptr;
};

namespace {

rpt::Label& Rotulo(rpt::Band& b, const char* nome, const char* texto, double x, double y, double w = 0,
                   bool negrito = true)
{
    rpt::Label& l = b.addLabel(texto, x, y, w, 4.5);
    l.name = nome;
    l.font.size = 8;
    l.font.bold = negrito;
    return l;
}

rpt::DataField& Campo(rpt::Band& b, const char* campo, double x, double y, double w, const char* formato = "",
                      rpt::Alignment alinhamento = rpt::Alignment::Left)
{
    rpt::DataField& f = b.addField(campo, x, y, w, 4.5, formato);
    f.name = std::string("fld") + campo;
    f.font.size = 8;
    f.alignment = alinhamento;
    return f;
}

rpt::Memo& Memo(rpt::Band& b, const char* nome, const char* campo, double x, double y, double w)
{
    rpt::Memo& m = b.add<rpt::Memo>(nome);
    m.field = campo;
    m.setBounds(x, y, w, 4.5);
    m.font.size = 8;
    return m;
}

void Linha(rpt::Band& b, const char* nome, rpt::LinePosition pos, double y, double w, double h)
{
    rpt::Line& l = b.add<rpt::Line>(nome);
    l.position = pos;
    l.setBounds(0, y, w, h);
}

// Column positions of the items and of the advances (millimetres from the left margin).
struct Coluna {
    const char* titulo;
    const char* campo;
    double x, w;
    bool numero;
};
const Coluna kColunasItens[] = {
    {"Espécie do Gado", "ESPECIE_GADO", 0, 60, false},   {"Quantidade", "QUANTIDADE", 60, 24, true},
    {"Média de Peso", "PESO_MEDIO", 86, 24, true},       {"Valor Pauta", "VALOR_PAUTA", 112, 24, true},
    {"Valor Arroba", "VALOR_ARROBA", 138, 24, true},     {"Valor Item", "VALOR_ITEM", 164, 26, true},
};
const Coluna kColunasAdiantamentos[] = {
    {"Data", "Data", 0, 18, false},           {"Tipo", "Tipo", 19, 22, false},
    {"Favorecido", "Favorecido", 42, 44, false}, {"Banco", "Banco", 87, 36, false},
    {"Agência", "Agência", 124, 16, false},   {"Conta Corrente", "Conta Corrente", 141, 24, false},
    {"Valor", "Valor", 166, 24, true},
};

} // namespace

TRelatorioOrdemCompra::TRelatorioOrdemCompra() : impl_(std::make_unique<Impl>(*this))
{
    Q_Relatorio.Name = "Q_Relatorio";
    Q_Relatorio.SetDatabaseName("Data_Base");
    Q_Relatorio.SQL().SetText(kRelatorio);
    Q_RelatorioAdiantamento.Name = "Q_RelatorioAdiantamento";
    Q_RelatorioAdiantamento.SetDatabaseName("Data_Base");
    Q_RelatorioAdiantamento.SQL().SetText(kRelatorioAdiantamento);

    rpt::Report& r = ppReport1;
    r.name = "ppReport1";
    r.title = "Ordem de Compra";
    r.page = rpt::PageSetup::a4(10);
    r.source = &impl_->linhas;
    r.printWhenEmpty = false;
    const double largura = r.page.bodyWidth();

    // Page header: the company and the title.
    rpt::Band& cab = r.pageHeader();
    cab.name = "ppHeaderBand1";
    cab.height = 34;
    impl_->logo = &cab.add<rpt::Image>("ppImage1");
    impl_->logo->setBounds(0, 0, 40, 20);
    impl_->logo->fit = rpt::ImageFit::Proportional;
    rpt::DataField& empresa = Campo(cab, "RAZAO_SOCIAL_EMPRESA", 44, 0, largura - 44);
    empresa.font.size = 11;
    empresa.font.bold = true;
    empresa.height = 6;
    Rotulo(cab, "ppLabelEndereco", "Endereço:", 44, 7);
    Campo(cab, "ENDERECO_EMPRESA", 64, 7, 126);
    Rotulo(cab, "ppLabelMunicipio", "Município:", 44, 11.5);
    Campo(cab, "MUNICIPIO_EMPRESA", 64, 11.5, 126);
    Rotulo(cab, "ppLabelFoneFax", "Fone/Fax:", 44, 16);
    Campo(cab, "FONE_FAX_EMPRESA", 64, 16, 126);
    Rotulo(cab, "ppLabelCnpjIe", "CNPJ / I.E.", 44, 20.5);
    Campo(cab, "CNPJ_IE_EMPRESA", 64, 20.5, 126);
    impl_->titulo = &cab.addLabel("Ordem de Compra ", 0, 26, largura, 7);
    impl_->titulo->name = "ppLabelTitulo";
    impl_->titulo->font.size = 14;
    impl_->titulo->font.bold = true;
    impl_->titulo->alignment = rpt::Alignment::Center;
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
    double y = 2;
    const double passo = 5;
    Rotulo(gh, "ppLabelEmissao", "Emissão:", 0, y);
    Campo(gh, "Emissão", 24, y, 80);
    y += passo;
    Rotulo(gh, "ppLabelAssessor", "Assessor:", 0, y);
    Campo(gh, "CODIGO_ASSESSOR", 24, y, 14);
    Campo(gh, "NOME_ASSESSOR", 40, y, 150);
    y += passo;
    Rotulo(gh, "ppLabelPecuarista", "Pecuarista:", 0, y);
    Campo(gh, "CODIGO_PECUARISTA", 24, y, 14);
    Campo(gh, "NOME_PECUARISTA", 40, y, 80);
    Rotulo(gh, "ppLabelEmail", "E-mail:", 122, y);
    Campo(gh, "E_MAIL_PECUARISTA", 136, y, 54);
    y += passo;
    Rotulo(gh, "ppLabelPropriedade", "Propriedade:", 0, y);
    Campo(gh, "PROPRIEDADE_RURAL", 24, y, 166);
    y += passo;
    Rotulo(gh, "ppLabelEnderecoPropriedade", "Endereço:", 0, y);
    Campo(gh, "ENDERECO_PROPRIEDADE", 24, y, 110);
    Rotulo(gh, "ppLabelCep", "CEP:", 140, y);
    Campo(gh, "CEP_PROPRIEDADE", 152, y, 38);
    y += passo;
    Rotulo(gh, "ppLabelCnpj", "CNPJ:", 0, y);
    Campo(gh, "CPF_CNPJ", 24, y, 60);
    Rotulo(gh, "ppLabelIe", "I.E.:", 90, y);
    Campo(gh, "INSCRICAO_PRODUTOR", 102, y, 40);
    y += passo;
    Rotulo(gh, "ppLabelMunicipioPropriedade", "Município:", 0, y);
    Campo(gh, "CIDADE_PROPRIEDADE", 24, y, 54);
    Campo(gh, "UF_PROPRIEDADE", 80, y, 8);
    Rotulo(gh, "ppLabelFone", "Fone:", 90, y);
    Campo(gh, "FONE_PECUARISTA", 102, y, 36);
    Rotulo(gh, "ppLabelFax", "Fax:", 140, y);
    Campo(gh, "FAX_PECUARISTA", 152, y, 38);
    y += passo;
    Rotulo(gh, "ppLabelTransportadora", "Transportadora:", 0, y);
    Campo(gh, "RAZAO_SOCIAL_TRANSPORTADORA", 24, y, 96);
    Rotulo(gh, "ppLabelVeiculos", "Qtde. Veículos:", 122, y);
    Campo(gh, "QUANTIDADE_CAMINHAO", 146, y, 20);
    y += passo;
    Rotulo(gh, "ppLabelFrete", "Frete:", 0, y);
    Campo(gh, "FRETE", 24, y, 56);
    Rotulo(gh, "ppLabelPeso", "Peso:", 82, y);
    Campo(gh, "PESO", 94, y, 26);
    Rotulo(gh, "ppLabelKm", "KM Total:", 122, y);
    Campo(gh, "KM_TOTAL", 146, y, 24, FormatoValor);
    y += passo + 1;
    Rotulo(gh, "ppLabelObservacoes", "Observações Gerais", 0, y);
    y += passo - 0.5;
    Memo(gh, "ppMemoObservacao", "OBSERVACAO", 0, y, largura);
    y += passo;
    Rotulo(gh, "ppLabelObservacoesRecebimento", "Observações Recebimento", 0, y);
    y += passo - 0.5;
    Memo(gh, "ppMemoObservacaoRecebimento", "OBSERVACAO_RECEBIMENTO", 0, y, largura);
    y += passo + 1;
    for (const Coluna& c : kColunasItens) {
        rpt::Label& t = Rotulo(gh, "", c.titulo, c.x, y, c.w);
        t.name = std::string("ppLabelColuna") + c.campo;
        t.alignment = c.numero ? rpt::Alignment::Right : rpt::Alignment::Left;
    }
    Linha(gh, "ppLineColunas", rpt::LinePosition::Bottom, y, largura, 5);
    gh.height = y + 5.5;

    // Detail: one line per item.
    rpt::Band& det = r.detail();
    det.name = "ppDetailBand1";
    det.height = 5;
    for (const Coluna& c : kColunasItens)
        Campo(det, c.campo, c.x, 0.25, c.w, c.numero ? FormatoValor : "",
              c.numero ? rpt::Alignment::Right : rpt::Alignment::Left);
    // The header row of an order without items prints no item line.
    det.beforePrint = [this](rpt::Band& b) { b.visible = !impl_->linhas.value("ID_ITEM_ORDEM_COMPRA_GADO").isNull(); };

    // Group footer: the totals and the advances.
    rpt::Band& gf = g.footer;
    gf.name = "ppGroupFooterBand1";
    gf.height = 8;
    Linha(gf, "ppLineTotais", rpt::LinePosition::Top, 0, largura, 1);
    Rotulo(gf, "ppLabelTotais", "Totais", 0, 1.5);
    Campo(gf, "TOTAL_CABECAS", kColunasItens[1].x, 1.5, kColunasItens[1].w, FormatoValor, rpt::Alignment::Right)
        .font.bold = true;
    Campo(gf, "TOTAL_ORDEM", kColunasItens[5].x, 1.5, kColunasItens[5].w, FormatoValor, rpt::Alignment::Right)
        .font.bold = true;
    impl_->adiantamentos = &gf.addSubReport("ppSubReportAdiantamentos", &impl_->linhasAdiantamento);
    impl_->adiantamentos->setBounds(0, 8, largura, 0);
    rpt::Report& sub = impl_->adiantamentos->report;
    sub.name = "Adiantamentos";
    sub.page = r.page;
    sub.printWhenEmpty = false;
    rpt::Band& st = sub.titleBand();
    st.name = "ppTitleBandAdiantamentos";
    Rotulo(st, "ppLabelAdiantamentos", "Adiantamentos", 0, 2).font.size = 10;
    for (const Coluna& c : kColunasAdiantamentos) {
        rpt::Label& t = Rotulo(st, "", c.titulo, c.x, 8, c.w);
        t.name = std::string("ppLabelAdiantamento") + c.campo;
        t.alignment = c.numero ? rpt::Alignment::Right : rpt::Alignment::Left;
    }
    Linha(st, "ppLineAdiantamentos", rpt::LinePosition::Bottom, 8, largura, 5);
    st.height = 13.5;
    rpt::Band& sd = sub.detail();
    sd.name = "ppDetailBandAdiantamentos";
    sd.height = 5;
    for (const Coluna& c : kColunasAdiantamentos)
        Campo(sd, c.campo, c.x, 0.25, c.w, c.numero ? FormatoValor : (c.campo == std::string("Data") ? "dd/mm/yyyy" : ""),
              c.numero ? rpt::Alignment::Right : rpt::Alignment::Left);
    rpt::Band& ss = sub.summary();
    ss.name = "ppSummaryBandAdiantamentos";
    ss.height = 6;
    Linha(ss, "ppLineTotalAdiantamento", rpt::LinePosition::Top, 0, largura, 1);
    Rotulo(ss, "ppLabelTotalAdiantamento", "Total Adiantamento", 0, 1.5);
    rpt::AggregateField& total = ss.add<rpt::AggregateField>("ppDBCalcTotalAdiantamento");
    total.field = "Valor";
    total.function = rpt::AggregateFunction::Sum;
    total.displayFormat = FormatoValor;
    total.alignment = rpt::Alignment::Right;
    total.font.size = 8;
    total.font.bold = true;
    total.setBounds(kColunasAdiantamentos[6].x, 1.5, kColunasAdiantamentos[6].w, 4.5);
    // Only an order with advances shows them.
    gf.beforePrint = [this](rpt::Band&) { impl_->adiantamentos->visible = !Q_RelatorioAdiantamento.IsEmpty(); };

    // Summary: the acceptance term.
    rpt::Band& sum = r.summary();
    sum.name = "ppSummaryBand1";
    sum.height = 10;
    Memo(sum, "ppMemoTermoAceite", "TERMO_DE_ACEITE", 0, 4, largura);

    // Page footer: product, user, print date and time, page.
    rpt::Band& rod = r.pageFooter();
    rod.name = "ppFooterBand1";
    rod.height = 8;
    Linha(rod, "ppLineRodape", rpt::LinePosition::Top, 0, largura, 1);
    Rotulo(rod, "ppLabelProduto", kLinhaProduto, 0, 2, 0, false);
    Campo(rod, "USUARIO_BANCO", 60, 2, 36);
    Rotulo(rod, "ppLabelEmissaoRodape", "Emissão:", 98, 2);
    rpt::SystemField& data = rod.add<rpt::SystemField>("ppSystemVariableData");
    data.variable = rpt::SystemVariable::PrintDate;
    data.font.size = 8;
    data.setBounds(112, 2, 18, 4.5);
    rpt::SystemField& hora = rod.add<rpt::SystemField>("ppSystemVariableHora");
    hora.variable = rpt::SystemVariable::PrintTime;
    hora.font.size = 8;
    hora.setBounds(131, 2, 12, 4.5);
    Rotulo(rod, "ppLabelPagina", "Página:", 160, 2);
    rpt::SystemField& pagina = rod.add<rpt::SystemField>("ppSystemVariablePagina");
    pagina.variable = rpt::SystemVariable::PageNumber;
    pagina.font.size = 8;
    pagina.alignment = rpt::Alignment::Right;
    pagina.setBounds(174, 2, largura - 174, 4.5);
}

TRelatorioOrdemCompra::~TRelatorioOrdemCompra() = default;

void TRelatorioOrdemCompra::Abre(double IdOrdemCompra)
{
    Fecha();
    Q_Relatorio.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(IdOrdemCompra);
    Q_Relatorio.Open();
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
    Fechamento fechamento{*this};
    Abre(IdOrdemCompra);
    auto* preview = ui::TForm::Create<zepta::forms::TF_Preview>(owner);
    zepta::forms::F_Preview = preview;
    struct Libera {
        zepta::forms::TF_Preview* f;
        ~Libera()
        {
            if (zepta::forms::F_Preview == f) zepta::forms::F_Preview = nullptr;
            f->Free();
        }
    } libera{preview};
    preview->Execute(ppReport1);
}

rpt::Document TRelatorioOrdemCompra::Monta(double IdOrdemCompra, const rpt::TextMeasurer& measurer,
                                           const rpt::LayoutOptions& options)
{
    Fechamento fechamento{*this};
    Abre(IdOrdemCompra);
    return rpt::layout(ppReport1, measurer, options);
}

bool TRelatorioOrdemCompra::ExportaPdf(double IdOrdemCompra, const std::string& caminho)
{
    Fechamento fechamento{*this};
    Abre(IdOrdemCompra);
    return rpt::exportPdf(ppReport1, caminho);
}

} // namespace zepta::purchase_orders

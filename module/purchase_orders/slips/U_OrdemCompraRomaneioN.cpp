#include "module/purchase_orders/slips/U_OrdemCompraRomaneioN.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_LinhasRelatorio.h"
#include "module/forms/U_Preview.h"
#include "module/forms/U_SaidaRelatorio.h"
#include "platform/report/Render.h"

#include <span>
#include <vector>

namespace zepta::purchase_orders {

namespace rpt = platform::report;
namespace ui = platform::ui;

namespace {

// One row per slaughter record of the lot with the lot's header, and the lot's weights, counts
// and yields repeated on every row. A yield whose divisor is 0 (no net weight) is 0 %. The
// supplier is the lot's own seller (the one owner of the receipts in its corrals), else the
// order's.
const char* const kRelatorioN =
    "SELECT /*PRG# 3362*/ X.*,\n"
    "       CASE WHEN X.PESO_FRIGORIFICO_LIQUIDO > 0\n"
    "            THEN ROUND(X.PESO_SEM_GRAXARIA / X.PESO_FRIGORIFICO_LIQUIDO * 100, 2) ELSE 0 END || ' %'\n"
    "         RENDIMENTO_FRIGORIFICO,\n"
    "       CASE WHEN X.PESO_PROPRIEDADE_BRUTO > 0 AND X.PESO_PROPRIEDADE_LIQUIDO <> 0\n"
    "            THEN ROUND(X.PESO_CARCACAS / X.PESO_PROPRIEDADE_LIQUIDO * 100, 2) ELSE 0 END || ' %'\n"
    "         RENDIMENTO_PROPRIEDADE,\n"
    "       ROUND(X.PESO_PROPRIEDADE_LIQUIDO / X.CABECAS, 2) MEDIA_PROPRIEDADE,\n"
    "       ROUND(X.PESO_FRIGORIFICO_LIQUIDO / X.CABECAS, 2) MEDIA_FRIGORIFICO,\n"
    "       ROUND(X.PESO_CARCACAS / X.CABECAS, 2) MEDIA_ABATE,\n"
    "       ROUND(X.QUEBRA / X.CABECAS, 2) MEDIA_QUEBRA,\n"
    "       CASE WHEN X.PESO_PROPRIEDADE_BRUTO > 0\n"
    "            THEN ROUND(X.QUEBRA / X.PESO_PROPRIEDADE_BRUTO * 100, 2) ELSE 0 END || ' %' PERCENTUAL_QUEBRA\n"
    "  FROM (SELECT O.ID_ORDEM_COMPRA_GADO, L.SEQUENCIA, L.NUMERO_LOTE, L.ID_LOTE_ABATE, L.DATA DATA_ABATE,\n"
    "               LPAD(TO_CHAR(P.CODIGO_ENTIDADE), 8, '0') CODIGO_FORNECEDOR,\n"
    "               LPAD(TO_CHAR(P.CODIGO_ENTIDADE), 8, '0') || ' - ' || P.NOME NOME_FORNECEDOR,\n"
    "               LPAD(TO_CHAR(A.CODIGO_ENTIDADE), 8, '0') CODIGO_ASSESSOR,\n"
    "               LPAD(TO_CHAR(A.CODIGO_ENTIDADE), 8, '0') || ' - ' || A.NOME NOME_ASSESSOR,\n"
    "               SUBSTR(ZEPTA_PEC.PKG_LOTE_ABATE.PROPRIEDADE_RURAL_LOTE(L.ID_LOTE_ABATE), 1, 200) PROCEDENCIA,\n"
    "               ZEPTA_PEC.PKG_LOTE_ABATE.NOTAS_FISCAIS(L.ID_LOTE_ABATE) NOTAS_PRODUTOR,\n"
    "               ZEPTA_PEC.PKG_REGISTRO_ABATE.GTA_LOTE_ABATE(O.ID_ORDEM_COMPRA_GADO, L.ID_LOTE_ABATE, 0) GTAS,\n"
    "               R.SEQUENCIA_ABATE,\n"
    "               DECODE(R.SEXO, 'F', 'FÊMEA', 'MACHO') SEXO,\n"
    "               I.CODIGO_IDADE || ' - ' || I.DESCRICAO IDADE,\n"
    "               TC.DESCRICAO TIPIFICACAO,\n"
    "               Q.ID_QUALIDADE_CARCACA || ' - ' || Q.DESCRICAO QUALIDADE,\n"
    "               CL.DESCRICAO CLASSIFICACAO_PESAGEM,\n"
    "               T.DESCRICAO DESTINO,\n"
    "               CASE WHEN EXISTS (SELECT 1 FROM ZEPTA_PEC.REGISTRO_ABATE_OCORRENCIA RO\n"
    "                                  WHERE RO.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE) THEN 'Sim' ELSE 'Não' END\n"
    "                 OCORRENCIA,\n"
    "               CA.CODIGO_CAMARA || ' - ' || CA.DESCRICAO CAMARA,\n"
    "               NVL(C.PESO1, 0) + NVL(C.PESO2, 0) PESO_CARCACA,\n"
    "               NVL(L.PESO_FAZENDA, 0) PESO_PROPRIEDADE_BRUTO,\n"
    "               NVL(L.PESO_FAZENDA, 0) - NVL(V.DESCONTO_QUILOS_LOTE, 0) PESO_PROPRIEDADE_LIQUIDO,\n"
    "               NVL(V.BALANCAO_LOTE_BRUTO, 0) PESO_FRIGORIFICO_BRUTO,\n"
    "               NVL(V.BALANCAO_LOTE_LIQUIDO, 0) PESO_FRIGORIFICO_LIQUIDO,\n"
    "               CASE WHEN NVL(L.PESO_FAZENDA, 0) > 0 THEN L.PESO_FAZENDA - NVL(V.BALANCAO_LOTE_BRUTO, 0)\n"
    "                    ELSE 0 END QUEBRA,\n"
    "               SUM(NVL(C.PESO1, 0) + NVL(C.PESO2, 0)) OVER () PESO_CARCACAS,\n"
    "               SUM(NVL(C.PESO1, 0) + NVL(C.PESO2, 0)) OVER () PESO_CARCACAS_LIQUIDO,\n"
    "               COUNT(*) OVER () CABECAS,\n"
    "               SUM(CASE WHEN T.GRAXARIA = 1 THEN NVL(C.PESO1, 0) + NVL(C.PESO2, 0) ELSE 0 END) OVER ()\n"
    "                 PESO_GRAXARIA,\n"
    "               SUM(CASE WHEN NVL(T.GRAXARIA, 0) <> 1 THEN NVL(C.PESO1, 0) + NVL(C.PESO2, 0) ELSE 0 END)\n"
    "                 OVER () PESO_SEM_GRAXARIA\n"
    "          FROM ZEPTA_PEC.ORDEM_COMPRA_GADO O, ZEPTA_PEC.LOTE_ABATE L, ZEPTA_PEC.CARCACA_PESAGEM C,\n"
    "               ZEPTA_PEC.REGISTRO_ABATE R, ZEPTA_PEC.V_CARCACA_PESAGEM_BALANCAO V, ZEPTA_VEN.ENTIDADE P,\n"
    "               ZEPTA_VEN.ENTIDADE A, ZEPTA_PEC.IDADE I, ZEPTA_PEC.TIPIFICACAO_CARCACA TC,\n"
    "               ZEPTA_PEC.TIPIFICACAO_GADO T, ZEPTA_PEC.CLASSIFICACAO_PESAGEM CL, ZEPTA_PEC.QUALIDADE_CARCACA Q,\n"
    "               ZEPTA_MAT.ENDERECO_ALMOXARIFADO EA, ZEPTA_MAT.CAMARA CA\n"
    "         WHERE L.ID_LOTE_ABATE = :id_lote_abate\n"
    "           AND O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO\n"
    "           AND C.ID_LOTE_ABATE = L.ID_LOTE_ABATE\n"
    "           AND R.ID_CARCACA_PESAGEM = C.ID_CARCACA_PESAGEM\n"
    "           AND V.ID_CARCACA_PESAGEM(+) = C.ID_CARCACA_PESAGEM\n"
    "           AND P.ID_ENTIDADE = NVL((SELECT MIN(RG.ID_ENTIDADE_PROPRIETARIO)\n"
    "                                      FROM ZEPTA_PEC.LOTE_ABATE_CURRAL LC, ZEPTA_PEC.ITEM_RECEBIMENTO_GADO IR,\n"
    "                                           ZEPTA_PEC.RECEBIMENTO_GADO RG\n"
    "                                     WHERE LC.ID_LOTE_ABATE = L.ID_LOTE_ABATE\n"
    "                                       AND IR.ID_ITEM_RECEBIMENTO_GADO = LC.ID_ITEM_RECEBIMENTO_GADO\n"
    "                                       AND RG.ID_RECEBIMENTO_GADO = IR.ID_RECEBIMENTO_GADO\n"
    "                                    HAVING COUNT(DISTINCT RG.ID_ENTIDADE_PROPRIETARIO) = 1),\n"
    "                                   O.ID_ENTIDADE_PROPRIETARIO)\n"
    "           AND A.ID_ENTIDADE(+) = O.ID_ENTIDADE_ACESSOR\n"
    "           AND I.ID_IDADE = R.ID_IDADE\n"
    "           AND TC.ID_TIPIFICACAO_CARCACA = R.ID_TIPIFICACAO_CARCACA\n"
    "           AND T.ID_TIPIFICACAO_GADO = R.ID_TIPIFICACAO\n"
    "           AND CL.ID_CLASSIFICACAO_PESAGEM = C.ID_CLASSIFICACAO_PESAGEM\n"
    "           AND Q.ID_QUALIDADE_CARCACA = R.ID_QUALIDADE\n"
    "           AND EA.ID_ENDERECO_ALMOXARIFADO(+) = R.ID_ENDERECO_ALMOXARIFADO\n"
    "           AND CA.ID_CAMARA(+) = EA.ID_CAMARA) X\n"
    " ORDER BY X.SEQUENCIA_ABATE";

// The lot's quality occurrences that take weight off a carcass.
const char* const kOcorrencias =
    "SELECT /*PRG# 3362*/ R.SEQUENCIA_ABATE, E.DESCRICAO DESCRICAO_ESPECIE, T.DESCRICAO, OQ.CODIGO,\n"
    "       RO.DESCONTO_QUILOS\n"
    "  FROM ZEPTA_PEC.CARCACA_PESAGEM C, ZEPTA_PEC.REGISTRO_ABATE R, ZEPTA_PEC.ESPECIE_GADO E,\n"
    "       ZEPTA_PEC.REGISTRO_ABATE_OCORRENCIA RO, ZEPTA_PEC.OCORRENCIA_QUALIDADE OQ,\n"
    "       ZEPTA_PEC.TIPO_OCORRENCIA_QUALIDADE T\n"
    " WHERE C.ID_LOTE_ABATE = :id_lote_abate\n"
    "   AND R.ID_CARCACA_PESAGEM = C.ID_CARCACA_PESAGEM\n"
    "   AND E.ID_ESPECIE_GADO = R.ID_ESPECIE\n"
    "   AND RO.ID_REGISTRO_ABATE = R.ID_REGISTRO_ABATE\n"
    "   AND OQ.ID_OCORRENCIA_QUALIDADE = RO.ID_OCORRENCIA_QUALIDADE\n"
    "   AND T.ID_TIPO_OCORRENCIA_QUALIDADE = OQ.ID_TIPO_OCORRENCIA_QUALIDADE\n"
    "   AND OQ.DESCONTO_QUILO > 0\n"
    " ORDER BY R.SEQUENCIA_ABATE, RO.ID_REGISTRO_ABATE_OCORRENCIA";

// The lot's carcass prices by species, destination, class, age and quality.
const char* const kResumoAbate =
    "SELECT /*PRG# 3362*/ E.DESCRICAO, T.DESCRICAO DESCRICAO_DESTINO, CL.DESCRICAO DESCRICAO_CLASSIFICACAO,\n"
    "       I.DESCRICAO DESCRICAO_IDADE, Q.DESCRICAO DESCRICAO_QUALIDADE, P.QUANTIDADE, P.PESO_LIQUIDO\n"
    "  FROM ZEPTA_PEC.LOTE_ABATE_PRECO P, ZEPTA_PEC.CLASSIFICACAO_PESAGEM CL, ZEPTA_PEC.ESPECIE_GADO E,\n"
    "       ZEPTA_PEC.QUALIDADE_CARCACA Q, ZEPTA_PEC.TIPIFICACAO_GADO T, ZEPTA_PEC.IDADE I\n"
    " WHERE P.ID_LOTE_ABATE = :id_lote_abate AND P.TIPO_PESO = 'M'\n"
    "   AND CL.ID_CLASSIFICACAO_PESAGEM = P.ID_CLASSIFICACAO_PESAGEM\n"
    "   AND E.ID_ESPECIE_GADO = CL.ID_ESPECIE_GADO\n"
    "   AND Q.ID_QUALIDADE_CARCACA = P.ID_QUALIDADE_CARCACA\n"
    "   AND T.ID_TIPIFICACAO_GADO = P.ID_TIPIFICACAO_GADO\n"
    "   AND I.ID_IDADE(+) = P.ID_IDADE\n"
    " ORDER BY P.ID_LOTE_ABATE_PRECO";

// The negotiation's values by invoice species, destination and unit value, for a company that
// groups its lot prices by unit value; the purchase unit "@" (stored "A") prices per arroba, any
// other per kilogram, as the lot prices do.
const char* const kNegociacao =
    "SELECT /*PRG# 3362*/ X.*,\n"
    "       ROUND(X.VALOR_BRUTO * X.ALIQUOTA / 100, 2) VALOR_FUNRURAL,\n"
    "       X.QUANTIDADE_CABECA * X.FUNDESA VALOR_FUNDESA,\n"
    "       'R$ ' || TO_CHAR(X.FUNDESA, 'FM90D00') FUNDESA_CABECA,\n"
    "       TO_CHAR(X.ALIQUOTA, 'FM90D00') || '%' ALIQUOTA_FUNRURAL,\n"
    "       X.VALOR_BRUTO - ROUND(X.VALOR_BRUTO * X.ALIQUOTA / 100, 2) - X.QUANTIDADE_CABECA * X.FUNDESA\n"
    "         VALOR_LIQUIDO\n"
    "  FROM (SELECT 'Negociação ' || DECODE(O.PESO_MORTO, 1, 'Peso de Carcaça (Morto)', 'Peso Vivo')\n"
    "                 DESCRICAO_NEGOCIACAO,\n"
    "               ZEPTA_PEC.PKG_PARAM_ORDEM_COMPRA_GADO.UNIDADE_COMPRA(O.CODIGO_EMPRESA) UNIDADE_COMPRA,\n"
    "               E.DESCRICAO DESCRICAO_ESPECIE, T.DESCRICAO DESTINO,\n"
    "               SUM(P.QUANTIDADE) QUANTIDADE_CABECA, SUM(P.PESO) PESO_BRUTO, SUM(P.DESCONTO_PESO) DESCONTO_PESO,\n"
    "               SUM(P.PESO_LIQUIDO) PESO_LIQUIDO, P.VALOR_UNITARIO,\n"
    "               SUM(CASE WHEN PC.UNIDADE_COMPRA = 'A' THEN P.VALOR_UNITARIO * P.PESO_LIQUIDO / 15\n"
    "                        ELSE P.VALOR_UNITARIO * P.PESO_LIQUIDO END) VALOR_BRUTO,\n"
    "               NVL(ZEPTA_PEC.PKG_PARAMETROS.ALIQUTA_FUNRURAL_PECUARISTA(O.ID_ORDEM_COMPRA_GADO), 0) ALIQUOTA,\n"
    "               NVL(ZEPTA_PEC.PKG_PARAMETROS.VALOR_FUNDESA_CABECA(O.ID_ORDEM_COMPRA_GADO, E.ID_ESPECIE_GADO), 0)\n"
    "                 FUNDESA\n"
    "          FROM ZEPTA_PEC.LOTE_ABATE_PRECO P, ZEPTA_PEC.LOTE_ABATE L, ZEPTA_PEC.ORDEM_COMPRA_GADO O,\n"
    "               ZEPTA_PEC.TIPIFICACAO_GADO T, ZEPTA_PEC.ESPECIE_GADO E, ZEPTA_FIS.EMPRESA F,\n"
    "               ZEPTA_PEC.PARAMETROS PA, ZEPTA_PEC.PARAMETRO_ORDEM_COMPRA_GADO PC\n"
    "         WHERE P.ID_LOTE_ABATE = :id_lote_abate AND P.PESO > 0\n"
    "           AND L.ID_LOTE_ABATE = P.ID_LOTE_ABATE\n"
    "           AND O.ID_ORDEM_COMPRA_GADO = L.ID_ORDEM_COMPRA_GADO\n"
    "           AND P.TIPO_PESO = DECODE(O.PESO_MORTO, 1, 'M', 'V')\n"
    "           AND T.ID_TIPIFICACAO_GADO = P.ID_TIPIFICACAO_GADO\n"
    "           AND E.ID_ESPECIE_GADO = P.ID_ESPECIE_GADO_NOTA\n"
    "           AND F.CODIGO_EMPRESA = O.CODIGO_EMPRESA\n"
    "           AND PA.CODIGO_EMPRESA = F.CODIGO_EMPRESA AND PA.AGRUPAR_ITENS_VALOR_UNITARIO = 1\n"
    "           AND PC.CODIGO_EMPRESA = F.CODIGO_EMPRESA\n"
    "         GROUP BY P.ID_ESPECIE_GADO_NOTA, P.VALOR_UNITARIO, PA.UNIDADE_MEDIDA_NOTA_ENTRADA,\n"
    "                  O.ID_ORDEM_COMPRA_GADO, E.ID_ESPECIE_GADO, O.PESO_MORTO, E.DESCRICAO, T.DESCRICAO,\n"
    "                  O.CODIGO_EMPRESA, PC.UNIDADE_COMPRA) X\n"
    " ORDER BY X.DESCRICAO_ESPECIE, X.DESTINO, X.VALOR_UNITARIO";

constexpr const char* kPeso = "#,##0.00";

constexpr auto D = rpt::Alignment::Right;
constexpr auto C = rpt::Alignment::Center;

const ColunaRelatorio kAnimais[] = {
    {"Seq.", "SEQUENCIA_ABATE", 0.5, 6.6, "", C},
    {"Peso", "PESO_CARCACA", 8.2, 9.5, kPeso},
    {"Sexo", "SEXO", 18.8, 10.8},
    {"Idade", "IDADE", 30.7, 22.8},
    {"Tipificação", "TIPIFICACAO", 54.2, 30.2},
    {"Qualidade", "QUALIDADE", 85.2, 30.2},
    {"Classificação", "CLASSIFICACAO_PESAGEM", 116.7, 22.2},
    {"Ocorrência", "OCORRENCIA", 140.0, 15.1, "", C},
    {"Destino", "DESTINO", 155.8, 17.5},
    {"Câmara", "CAMARA", 174.6, 17.5},
};
const ColunaRelatorio kOcorrenciasCol[] = {
    {"Seq.", "SEQUENCIA_ABATE", 0, 12, "", C},
    {"Espécie", "DESCRICAO_ESPECIE", 14, 40},
    {"Ocorrência", "CODIGO", 56, 25},
    {"Descrição", "DESCRICAO", 83, 80},
    {"Desconto (Kg)", "DESCONTO_QUILOS", 165, 30, kPeso},
};
const ColunaRelatorio kResumoCol[] = {
    {"Espécie", "DESCRICAO", 0, 30},
    {"Destino", "DESCRICAO_DESTINO", 32, 30},
    {"Classificação", "DESCRICAO_CLASSIFICACAO", 64, 32},
    {"Idade", "DESCRICAO_IDADE", 98, 30},
    {"Qualidade", "DESCRICAO_QUALIDADE", 130, 28},
    {"Cabeças", "QUANTIDADE", 160, 14, "", D},
    {"Peso", "PESO_LIQUIDO", 176, 21, kPeso},
};
const ColunaRelatorio kNegociacaoCol[] = {
    {"Espécie", "DESCRICAO_ESPECIE", 0, 20},
    {"Destino", "DESTINO", 21, 18},
    {"Cabeças", "QUANTIDADE_CABECA", 40, 11, "", D},
    {"Peso Bruto", "PESO_BRUTO", 52, 17, kPeso},
    {"Ocorrências (Kg)", "DESCONTO_PESO", 70, 19, kPeso},
    {"Peso Líquido", "PESO_LIQUIDO", 90, 17, kPeso},
    {"Valor", "VALOR_UNITARIO", 108, 14, kPeso},
    {"Total Bruto", "VALOR_BRUTO", 123, 19, kPeso},
    {"Funrural", "VALOR_FUNRURAL", 143, 16, kPeso},
    {"Fundesa", "VALOR_FUNDESA", 160, 15, kPeso},
    {"Valor Líquido", "VALOR_LIQUIDO", 176, 21, kPeso},
};

// A silver bar across the width with its title in white bold; a rule under it.
rpt::BandRow Barra(const char* titulo, const char* nome, double fonte)
{
    rpt::Font f = FonteRelatorio(fonte, true);
    f.color = rpt::Color::white();
    return {.caption = titulo, .alignment = C, .font = f, .ruleBelow = true, .captionName = nome};
}
void PintaBarra(rpt::Band& b, const char* nome)
{
    dynamic_cast<rpt::TextElement&>(*b.find(nome)).background = rpt::Color::silver();
}

rpt::BandRow Par(const char* rotulo, const char* campo, double largura = 0, const char* formato = "")
{
    return {.caption = rotulo,
            .field = campo,
            .width = largura,
            .displayFormat = formato,
            .captionName = std::string("lbl") + campo,
            .fieldName = std::string("fld") + campo};
}

} // namespace

struct TF_OrdemCompraDetalheRomaneioAbate::Impl {
    explicit Impl(TF_OrdemCompraDetalheRomaneioAbate& f)
        : linhas(f.QRelatorio)
        , ocorrencias(f.Q_Ocorrencias)
        , resumo(f.Q_ResumoAbate)
        , negociacao(f.Q_Negociacao)
    {
    }
    TLinhasDataSet linhas, ocorrencias, resumo, negociacao;
    rpt::Image* logo = nullptr;
    rpt::Label* usuario = nullptr;
    rpt::Label* lblNegociacao = nullptr;
    rpt::Label* lblValorUnitario = nullptr;
};

namespace {

// A sub-report of the summary: a silver bar with its title, its column titles, one line per row
// and a bold line of totals under a rule. `totais`: the columns summed.
rpt::SubReport& Secao(rpt::Band& banda, const char* nome, rpt::RowSource* linhas, const char* titulo,
                      std::span<const ColunaRelatorio> colunas, std::initializer_list<const char*> totais,
                      double largura, double fonteTitulos)
{
    rpt::SubReport& s = banda.addSubReport(nome, linhas);
    s.setBounds(0, 0, largura, 0);
    s.keepTogether = true;
    rpt::Report& r = s.report;
    r.name = nome;
    const rpt::RowStyle estilo {.width = largura, .lineHeight = 3.5, .lineGap = 0.3};
    rpt::Band& t = r.titleBand();
    t.name = std::string(nome) + "Titulo";
    rpt::RowStyle barra = estilo;
    barra.top = 3;
    const std::string nomeBarra = std::string("lbl") + nome;
    t.addRows({Barra(titulo, nomeBarra.c_str(), 8)}, barra);
    PintaBarra(t, nomeBarra.c_str());
    t.addRows(TitulosColunas(colunas, "lblTitulo", fonteTitulos), estilo);
    rpt::Band& d = r.detail();
    d.name = std::string(nome) + "Detalhe";
    rpt::RowStyle celulas = estilo;
    celulas.field = FonteRelatorio(6, false);
    celulas.lineGap = 0;
    d.addRows(CelulasColunas(colunas, "fld", std::nullopt), celulas);
    rpt::Band& soma = r.summary();
    soma.name = std::string(nome) + "Total";
    soma.height = 5;
    rpt::Line& l = soma.add<rpt::Line>(std::string("lin") + nome + "Total");
    l.setBounds(0, 0, largura, 1);
    for (const ColunaRelatorio& c : colunas)
        for (const char* campo : totais)
            if (std::string(campo) == c.campo) {
                rpt::AggregateField& a = soma.add<rpt::AggregateField>(std::string("tot") + c.campo);
                a.field = c.campo;
                a.displayFormat = c.formato;
                a.alignment = D;
                a.font = FonteRelatorio(6, true);
                a.setBounds(c.x, 0.5, c.w, 3.5);
            }
    return s;
}

} // namespace

TF_OrdemCompraDetalheRomaneioAbate::TF_OrdemCompraDetalheRomaneioAbate(ui::Component* owner)
    : TF_Print_Form5(owner)
    , impl_(std::make_unique<Impl>(*this))
{
    SetName("F_OrdemCompraDetalheRomaneioAbate");
    SetCaption("Romaneio Abate");
    PreparaConsulta(QRelatorio, "QRelatorio", kRelatorioN);
    PreparaConsulta(Q_Ocorrencias, "Q_Ocorrencias", kOcorrencias);
    PreparaConsulta(Q_ResumoAbate, "Q_ResumoAbate", kResumoAbate);
    PreparaConsulta(Q_Negociacao, "Q_Negociacao", kNegociacao);
    ppRelatorio = &ppReport;
    MainTable = &QRelatorio;

    rpt::Report& r = ppReport;
    r.name = "ppReport";
    r.title = "Romaneio Abate";
    r.page = rpt::PageSetup::a4(6.35);
    r.source = &impl_->linhas;
    const double largura = r.page.bodyWidth();
    const rpt::RowStyle base {.width = largura,
                              .caption = FonteRelatorio(7, true),
                              .field = FonteRelatorio(7, false),
                              .lineHeight = 3.5,
                              .lineGap = 0.3};
    r.beforePrint = [this](rpt::Report&) {
        forms::CarregaLogotipo(*impl_->logo);
        impl_->usuario->text = UsuarioBanco();
    };

    // Title band, once: the logo and the title over a rule, the lot's header in two blocks, the
    // list's column titles between two rules.
    rpt::Band& t = r.titleBand();
    t.name = "ppTitleBand1";
    impl_->logo = &t.add<rpt::Image>("ppImage1");
    impl_->logo->setBounds(0, 0, 48, 16);
    impl_->logo->fit = rpt::ImageFit::Proportional;
    rpt::Label& titulo = t.add<rpt::Label>("ppLabelTitulo");
    titulo.text = "Romaneio Abate";
    titulo.font = FonteRelatorio(16, true);
    titulo.alignment = D;
    titulo.setBounds(largura - 80, 2, 80, 8);
    rpt::Line& linhaTitulo = t.add<rpt::Line>("ppLineTitulo");
    linhaTitulo.setBounds(0, 17, largura, 1);
    const double direita = 92; // the right block's left edge
    const auto ao = [direita](rpt::BandRow b) {
        b.sameLine = true;
        b.column = direita;
        return b;
    };
    rpt::BandRow data = Par("Data Abate", "DATA_ABATE", 40, "dd/mm/yyyy");
    data.font = FonteRelatorio(7, true);
    rpt::BandRow gta = ao(Par("GTA", "GTAS"));
    gta.sameLine = false; // a line of its own, in the right block
    gta.ruleBelow = true;
    rpt::RowStyle cabecalho = base;
    cabecalho.top = 19;
    t.addRows({data, ao(Par("Fornecedor", "NOME_FORNECEDOR")), Par("Ordem de Compra", "ID_ORDEM_COMPRA_GADO", 40),
               ao(Par("Município", "PROCEDENCIA")), Par("Lote", "NUMERO_LOTE", 40),
               ao(Par("Assessor Pecuário", "NOME_ASSESSOR")), Par("Sequência", "SEQUENCIA", 40),
               ao(Par("NF Produtor", "NOTAS_PRODUTOR")), gta},
              cabecalho);
    t.addRows(TitulosColunas(kAnimais, "lblColuna", 7), base);

    // One line per animal.
    rpt::Band& det = r.detail();
    det.name = "ppDetailBand1";
    rpt::RowStyle linha = base;
    linha.field = FonteRelatorio(6, false);
    linha.lineHeight = 3;
    linha.lineGap = 0;
    det.addRows(CelulasColunas(kAnimais, "fld", std::nullopt), linha);

    // Summary: the carcass weight, the lot's weight grid and the three sections.
    rpt::Band& s = r.summary();
    s.name = "ppSummaryBand1";
    rpt::Line& linhaSoma = s.add<rpt::Line>("ppLineSoma");
    linhaSoma.setBounds(0, 0, largura, 1);
    rpt::AggregateField& soma = s.add<rpt::AggregateField>("ppDBCalcPeso");
    soma.field = "PESO_CARCACA";
    soma.displayFormat = kPeso;
    soma.alignment = D;
    soma.font = FonteRelatorio(7, true);
    soma.setBounds(0, 0.5, kAnimais[1].x + kAnimais[1].w, 3.5);
    rpt::RowStyle barra = base;
    barra.top = 5;
    s.addRows({Barra("Resumo", "lblResumo", 8)}, barra);
    PintaBarra(s, "lblResumo");
    // The grid: a caption column and five boxed columns of fixed rows.
    constexpr double topo = 11, altura = 4.5, rotulo = 34, coluna = 30;
    const char* const titulosGrade[] = {"Propriedade", "Frigorífico", "Quebra", "Peso Carcaça", "Cabeças"};
    std::vector<rpt::BandRow> grade;
    for (int c = 0; c < 5; ++c)
        grade.push_back({.caption = titulosGrade[c],
                         .width = coluna,
                         .sameLine = c > 0,
                         .alignment = C,
                         .column = rotulo + c * coluna,
                         .captionName = std::string("lblGrade") + std::to_string(c)});
    struct LinhaGrade {
        const char* rotulo;
        const char* campos[4]; // empty: no value
        const char* formato;
    };
    const LinhaGrade linhasGrade[] = {
        {"Peso Balança", {"PESO_PROPRIEDADE_BRUTO", "PESO_FRIGORIFICO_BRUTO", "QUEBRA", ""}, kPeso},
        {"Peso Liquido", {"PESO_PROPRIEDADE_LIQUIDO", "PESO_FRIGORIFICO_LIQUIDO", "", "PESO_CARCACAS_LIQUIDO"}, kPeso},
        {"Média Peso Liquido", {"MEDIA_PROPRIEDADE", "MEDIA_FRIGORIFICO", "MEDIA_QUEBRA", "MEDIA_ABATE"}, kPeso},
        {"Rendimento/Quebra", {"RENDIMENTO_PROPRIEDADE", "RENDIMENTO_FRIGORIFICO", "PERCENTUAL_QUEBRA", ""}, ""},
    };
    int n = 0;
    for (const LinhaGrade& g : linhasGrade) {
        grade.push_back({.caption = g.rotulo,
                         .width = rotulo - 2,
                         .alignment = D,
                         .column = 0,
                         .captionName = std::string("lblGradeLinha") + std::to_string(n)});
        for (int c = 0; c < 4; ++c)
            if (*g.campos[c])
                grade.push_back({.field = g.campos[c],
                                 .width = coluna - 2,
                                 .sameLine = true,
                                 .displayFormat = g.formato,
                                 .alignment = D,
                                 .column = rotulo + c * coluna + 1,
                                 .fieldName = std::string("fld") + g.campos[c]});
        ++n;
    }
    rpt::RowStyle estiloGrade = base;
    estiloGrade.top = topo;
    estiloGrade.lineHeight = altura;
    estiloGrade.lineGap = 0;
    s.addRows(grade, estiloGrade);
    // the boxes: four rows under the column titles; the heads in one cell over the first three
    for (int l = 1; l <= 4; ++l)
        for (int c = 0; c < 5; ++c) {
            if (c == 4 && l > 1)
                continue;
            rpt::Shape& caixa = s.add<rpt::Shape>();
            caixa.setBounds(rotulo + c * coluna, topo + l * altura, coluna, c == 4 && l == 1 ? 3 * altura : altura);
        }
    rpt::DataField& cabecas = s.addField("CABECAS", rotulo + 4 * coluna, topo + 2 * altura, coluna, altura);
    cabecas.name = "fldCABECAS";
    cabecas.font = FonteRelatorio(7, true);
    cabecas.alignment = C;
    Secao(s, "Ocorrências Abate", &impl_->ocorrencias, "Ocorrências Abate", kOcorrenciasCol, {"DESCONTO_QUILOS"},
          largura, 7);
    Secao(s, "Resumo do Abate", &impl_->resumo, "Resumo do Abate", kResumoCol, {"QUANTIDADE", "PESO_LIQUIDO"}, largura,
          7);
    rpt::SubReport& neg = Secao(s, "Negociação", &impl_->negociacao, "Negociação", kNegociacaoCol,
                                {"QUANTIDADE_CABECA", "PESO_BRUTO", "DESCONTO_PESO", "PESO_LIQUIDO", "VALOR_BRUTO",
                                 "VALOR_FUNRURAL", "VALOR_FUNDESA", "VALOR_LIQUIDO"},
                                largura, 6);
    // the negotiation's title and unit, its Funrural rate and Fundesa per head from its first row
    rpt::Band& tn = neg.report.titleBand();
    impl_->lblNegociacao = dynamic_cast<rpt::Label*>(tn.find("lblNegociação"));
    impl_->lblValorUnitario = dynamic_cast<rpt::Label*>(tn.find("lblTituloVALOR_UNITARIO"));
    rpt::RowStyle taxas = base;
    taxas.field = FonteRelatorio(5, false);
    taxas.lineHeight = 2.5;
    taxas.lineGap = 0;
    rpt::BandRow aliquota {.field = "ALIQUOTA_FUNRURAL",
                           .width = kNegociacaoCol[8].w,
                           .alignment = D,
                           .column = kNegociacaoCol[8].x,
                           .fieldName = "fldALIQUOTA_FUNRURAL"};
    rpt::BandRow fundesa {.field = "FUNDESA_CABECA",
                          .width = kNegociacaoCol[9].w,
                          .sameLine = true,
                          .alignment = D,
                          .column = kNegociacaoCol[9].x,
                          .fieldName = "fldFUNDESA_CABECA"};
    tn.addRows({aliquota, fundesa}, taxas);
    tn.beforePrint = [this](rpt::Band&) {
        impl_->lblNegociacao->text = Q_Negociacao.FieldByName("DESCRICAO_NEGOCIACAO").AsString();
        impl_->lblValorUnitario->text = "Valor (" + Q_Negociacao.FieldByName("UNIDADE_COMPRA").AsString() + ")";
    };

    // Page footer: the product, the user, the print date and time, the page.
    rpt::Band& rod = r.pageFooter();
    rod.name = "ppFooterBand1";
    rpt::Line& linhaRodape = rod.add<rpt::Line>("ppLineRodape");
    linhaRodape.setBounds(0, 0, largura, 1);
    rpt::RowStyle rodape = base;
    rodape.top = 1;
    rodape.caption = FonteRelatorio(8, false);
    rodape.field = FonteRelatorio(8, false);
    rpt::BandRow produto {.caption = "QUORVANT Software", .captionName = "ppLabelProduto"};
    rpt::BandRow usuario {.caption = " ", .width = 36, .sameLine = true, .column = 80, .captionName = "ppNomeUsuario"};
    rpt::BandRow emissao = forms::LinhaSistema("Emissão:", "ppLabelEmissao", rpt::SystemVariable::PrintDateTime,
                                               "ppSystemVariableData", 120, 26);
    emissao.displayFormat = "dd/mm/yyyy h:nn";
    rpt::BandRow pagina = forms::LinhaSistema("Pag.:", "ppLabelPagina", rpt::SystemVariable::PageNumber,
                                              "ppSystemVariablePagina", 170, 0);
    pagina.alignment = D;
    rod.addRows({produto, usuario, emissao, pagina}, rodape);
    impl_->usuario = dynamic_cast<rpt::Label*>(rod.find("ppNomeUsuario"));
}

TF_OrdemCompraDetalheRomaneioAbate::~TF_OrdemCompraDetalheRomaneioAbate() = default;

void TF_OrdemCompraDetalheRomaneioAbate::Abre(double id_lote_abate)
{
    for (platform::db::Query* q : {&QRelatorio, &Q_Ocorrencias, &Q_ResumoAbate, &Q_Negociacao}) {
        q->Close();
        q->ParamByName("id_lote_abate").SetAsFloat(id_lote_abate);
        q->Open();
    }
}

void TF_OrdemCompraDetalheRomaneioAbate::visualizarRomaneio(double id_lote_abate)
{
    Abre(id_lote_abate);
    ComDialogo(forms::F_Preview, this, [&](forms::TF_Preview& p) { p.Execute(ppReport); });
}

rpt::Document TF_OrdemCompraDetalheRomaneioAbate::Monta(double id_lote_abate, const rpt::TextMeasurer& measurer)
{
    Abre(id_lote_abate);
    return rpt::layout(ppReport, measurer);
}

bool TF_OrdemCompraDetalheRomaneioAbate::ExportaPdf(double id_lote_abate, const std::string& caminho)
{
    Abre(id_lote_abate);
    return rpt::exportPdf(ppReport, caminho);
}

void VisualizaRomaneioLayoutN(ui::Component* dono, double idLoteAbate)
{
    ComDialogo<TF_OrdemCompraDetalheRomaneioAbate>(
        dono, [&](TF_OrdemCompraDetalheRomaneioAbate& f) { f.visualizarRomaneio(idLoteAbate); });
}

} // namespace zepta::purchase_orders

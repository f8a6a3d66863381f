#include "module/purchase_orders/advances/U_RAdiantamentoRecibo.h"

#include "module/common/U_Dialogo.h"
#include "module/common/U_Formatos.h"
#include "module/common/U_LinhasRelatorio.h"
#include "module/forms/U_Preview.h"
#include "module/forms/U_SaidaRelatorio.h"
#include "platform/db/dataset/Query.h"
#include "platform/report/Render.h"
#include "platform/sys/AmountInWords.h"
#include "platform/sys/Text.h"
#include "platform/ui/Form.h"

#include <utility>
#include <vector>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace rpt = platform::report;
namespace ui = platform::ui;
namespace sys = platform::sys;

namespace {

// The receipt's texts: a caption (bold) with its field (plain), or a plain text alone.
rpt::BandRow Par(const char* rotulo, const std::string& nome, const char* campo, double largura = 0,
                 bool mesmaLinha = false)
{
    return {.caption = rotulo,
            .field = campo,
            .width = largura,
            .sameLine = mesmaLinha,
            .captionName = "ppLabel" + nome,
            .fieldName = "ppDB" + nome};
}
rpt::BandRow Texto(const char* texto, const std::string& nome, bool mesmaLinha = false)
{
    return {
        .caption = texto, .sameLine = mesmaLinha, .font = FonteRelatorio(9, false), .captionName = "ppLabel" + nome};
}
// A text that the print steps fill and that wraps when long.
rpt::BandRow Preenchido(const std::string& nome, bool mesmaLinha = false)
{
    return {.sameLine = mesmaLinha, .memo = true, .font = FonteRelatorio(9, false), .fieldName = nome};
}

std::string texto(const db::DataSet& d, const char* campo) { return d.FieldByName(campo).AsString(); }

// The columns of the receipt's row and where each is read from.
enum class Origem { Adiantamento, Empresa, Ordem };
struct ColunaRecibo {
    const char* nome;
    Origem origem;
    const char* campo;
};
const ColunaRecibo kColunas[] = {
    {"RAZAO_SOCIAL", Origem::Empresa, "RAZAO_SOCIAL"},
    {"FILIAL", Origem::Empresa, "Filial"},
    {"ENDERECO", Origem::Empresa, "Endereço"},
    {"CIDADE_EMPRESA", Origem::Empresa, "CIDADE"},
    {"FONE", Origem::Empresa, "FAX"},
    {"CGC", Origem::Empresa, "CGC"},
    {"INSCRICAO_ESTADUAL", Origem::Empresa, "INSCRICAO_ESTADUAL"},
    {"PECUARISTA", Origem::Ordem, "Pecuarista"},
    {"RG_INSCRICAO", Origem::Ordem, "RG_INSCRICAO"},
    {"UF", Origem::Ordem, "UF"},
    {"PROPRIEDADE", Origem::Ordem, "Propriedade Rural"},
    {"CIDADE", Origem::Ordem, "Cidade"},
    {"CPF_CNPJ", Origem::Ordem, "CPF_CNPJ"},
    {"EMISSAO", Origem::Ordem, "Emissão"},
};

} // namespace

std::string TF_RAdiantamentoRecibo::ValorPorExtenso(double valor)
{
    return "(" + sys::upperCase(sys::amountInWords(valor, {"real", "reais", "centavo", "centavos"})) + ")";
}

TF_RAdiantamentoRecibo::TF_RAdiantamentoRecibo(const db::DataSet& adiantamento, const db::DataSet& empresa,
                                               const db::DataSet& ordem)
    : linhas_(Recibo)
{
    Recibo.AddFieldDef("VALOR", db::FieldType::Float);
    for (const ColunaRecibo& c : kColunas)
        Recibo.AddFieldDef(c.nome, db::FieldType::String, 200);
    Recibo.CreateDataSet();
    Recibo.Append();
    Recibo.FieldByName("VALOR").SetAsFloat(adiantamento.FieldByName("Valor").AsFloat());
    const bool temEmpresa = empresa.Active() && !empresa.IsEmpty();
    for (const ColunaRecibo& c : kColunas) {
        if (c.origem == Origem::Empresa && !temEmpresa)
            continue;
        const db::DataSet& d = c.origem == Origem::Empresa ? empresa : c.origem == Origem::Ordem ? ordem : adiantamento;
        Recibo.FieldByName(c.nome).SetAsString(texto(d, c.campo));
    }
    Recibo.Post();

    rpt::Report& r = ppReport1;
    r.name = "ppReport1";
    r.title = "Recibo";
    r.page = rpt::PageSetup::a4(10);
    r.source = &linhas_;
    const double largura = r.page.bodyWidth();

    // One copy: the header block (logo, title, value, the company) and the declaration signed by
    // the seller. `via` names the copy's elements ("1", "2").
    const auto cabecalho = [&](rpt::Band& b, const std::string& via, double topo) {
        rpt::Image& logo = b.add<rpt::Image>("ppImage" + via);
        logo.setBounds(0, topo, 40, 20);
        logo.fit = rpt::ImageFit::Proportional;
        rpt::BandRow titulo {
            .caption = "Recibo", .font = FonteRelatorio(16, true), .captionName = "ppLabelRecibo" + via};
        rpt::BandRow valor = Par("R$", "Valor" + via, "VALOR", 40, true);
        valor.displayFormat = FormatoValor;
        valor.alignment = rpt::Alignment::Right;
        valor.font = FonteRelatorio(11, true);
        b.addRows({titulo,
                   {.caption = "Valor Recebido", .captionName = "ppLabelValorRecebido" + via},
                   valor,
                   Par("Empresa:", "Empresa" + via, "RAZAO_SOCIAL"),
                   Par("Filial:", "Filial" + via, "FILIAL", 70),
                   Par("", "Endereco" + via, "ENDERECO", 0, true),
                   Par("Inscr. Est.", "InscricaoEstadual" + via, "INSCRICAO_ESTADUAL", 36),
                   Par("Fone/Fax", "Fone" + via, "FONE", 36, true),
                   Par("CNPJ", "Cnpj" + via, "CGC", 0, true)},
                  {.left = 44,
                   .top = topo,
                   .width = largura - 44,
                   .caption = FonteRelatorio(9, true),
                   .field = FonteRelatorio(9, false)});
        return &logo;
    };
    const auto corpo = [&](rpt::Band& b, const std::string& via, std::vector<rpt::BandRow> vias) {
        const rpt::RowStyle estilo {.top = 2,
                                    .width = largura,
                                    .caption = FonteRelatorio(9, true),
                                    .field = FonteRelatorio(9, false),
                                    .lineGap = 1.5};
        for (rpt::BandRow& v : vias)
            v.font = FonteRelatorio(10, true);
        vias.front().ruleBelow = true;
        b.addRows(std::move(vias), estilo);
        rpt::BandRow valor = Par("a importância líquida de R$", "ValorLiquido" + via, "VALOR", 26);
        valor.displayFormat = FormatoValor;
        valor.alignment = rpt::Alignment::Right;
        b.addRows({Texto("DECLARO, para os devidos fins de direito, ter recebido da firma", "Declaro" + via),
                   Preenchido("ppFirma" + via, true), valor, Preenchido("ppExtenso" + via, true),
                   Texto("referente ao pagamento de:", "Referente" + via),
                   Texto("adiantamento para compras futuras", "CompraFutura" + via, true),
                   Texto("relativo ao negócio de compra de gado de", "Relativo" + via),
                   Par("", "Vendedor" + via, "PECUARISTA", 70, true),
                   Par("I.E. Nº", "IE" + via, "RG_INSCRICAO", 30, true), Par("UF", "UF" + via, "UF", 0, true),
                   Preenchido("ppQuitacao" + via), Preenchido("ppLocal" + via)},
                  estilo);
        // The signature line, centred, and the seller under it.
        b.addRows(
            {{.caption = " ", .ruleBelow = true, .captionName = "ppLabelLinhaAssinatura" + via},
             {.caption = "Assinatura", .alignment = rpt::Alignment::Center, .captionName = "ppLabelAssinatura" + via}},
            {.left = largura / 2 - 40, .top = 2, .width = 80, .lineHeight = 8});
        b.addRows({Par("Nome:", "Nome" + via, "PECUARISTA"), Par("Endereço:", "Propriedade" + via, "PROPRIEDADE", 90),
                   Par("Cidade:", "Cidade" + via, "CIDADE", 0, true), Par("CPF/CNPJ:", "CpfCnpj" + via, "CPF_CNPJ")},
                  estilo);
        dynamic_cast<rpt::Memo&>(*b.find("ppQuitacao" + via)).text =
            "Por ser verdade, firmo o presente recibo, dando ampla, geral e irrevogável quitação, nada mais tendo a "
            "receber.";
    };

    rpt::Band& cab = r.titleBand();
    cab.name = "ppHeaderBand1";
    logo1_ = cabecalho(cab, "1", 0);

    rpt::Band& det = r.detail();
    det.name = "ppDetailBand1";
    corpo(det, "1", {{.caption = "1ª Via", .captionName = "ppLabelVia1"}});

    // The second copy, under a cut line.
    rpt::Band& copia = r.summary();
    copia.name = "ppSummaryBand1";
    rpt::Line& corte = copia.add<rpt::Line>("ppLineCorte");
    corte.position = rpt::LinePosition::Top;
    corte.setBounds(0, 4, largura, 1);
    logo2_ = cabecalho(copia, "2", 8);
    corpo(copia, "2",
          {{.caption = "2ª Via", .captionName = "ppLabelVia2"},
           {.caption = "Cópia", .sameLine = true, .captionName = "ppLabelCopia"}});

    // The print steps: the logo once into both pictures; the company's name and town; the
    // amount in words of each copy.
    r.beforePrint = [this](rpt::Report& rel) {
        carregaLogotipos();
        const std::string firma = Recibo.FieldByName("RAZAO_SOCIAL").AsString();
        const std::string local =
            Recibo.FieldByName("CIDADE_EMPRESA").AsString() + ", " + Recibo.FieldByName("EMISSAO").AsString();
        for (const char* via : {"1", "2"}) {
            rel.get<rpt::Memo>(std::string("ppFirma") + via).text = firma;
            rel.get<rpt::Memo>(std::string("ppLocal") + via).text = local;
        }
    };
    const auto extenso = [this](const char* nome) {
        return [this, nome](rpt::Band& b) {
            dynamic_cast<rpt::Memo&>(*b.find(nome)).text = ValorPorExtenso(Recibo.FieldByName("VALOR").AsFloat());
        };
    };
    cab.beforePrint = [this](rpt::Band&) { carregaLogotipos(); };
    det.beforePrint = extenso("ppExtenso1");
    copia.beforePrint = [this, segunda = extenso("ppExtenso2")](rpt::Band& b) {
        carregaLogotipos();
        segunda(b);
    };
}

void TF_RAdiantamentoRecibo::carregaLogotipos()
{
    if (!logo1_->visible || logo1_->tag != 0)
        return;
    forms::CarregaLogotipo(*logo1_);
    forms::CarregaLogotipo(*logo2_);
}

rpt::Document TF_RAdiantamentoRecibo::Monta(const rpt::TextMeasurer& measurer)
{
    return rpt::layout(ppReport1, measurer);
}

bool TF_RAdiantamentoRecibo::ExportaPdf(const std::string& caminho) { return rpt::exportPdf(ppReport1, caminho); }

void TF_RAdiantamentoRecibo::Visualiza(ui::Component* owner)
{
    ComDialogo(forms::F_Preview, owner, [&](forms::TF_Preview& p) { p.Execute(ppReport1); });
}

void MostraReciboAdiantamento(ui::Component* dono, db::Query& adiantamento, db::Query& empresa,
                              const db::DataSet& ordem)
{
    if (!adiantamento.Active() || adiantamento.IsEmpty())
        return;
    empresa.Close();
    empresa.ParamByName("CODIGO_EMPRESA").SetValue(ordem.FieldByName("Empresa").Value());
    empresa.Open();
    TF_RAdiantamentoRecibo recibo(adiantamento, empresa, ordem);
    recibo.Visualiza(dono);
}

} // namespace zepta::purchase_orders

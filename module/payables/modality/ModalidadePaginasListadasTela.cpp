/*
 * Describes the extra controls on the listed banks' pages and carries the results of the page and
 * new-row routines over to the controls on screen. The controls are described first, as rows of a
 * table keyed by page name, and are later found again by those same names, so a name changed in
 * one place must change in the other. An unset state leaves its control as it was, and a control
 * that is not found is skipped. The column writes in those results are not applied here.
 */
#include "module/payables/modality/ModalidadePaginasListadasTela.h"

#include "module/common/U_FuncoesBanco.h"
#include "platform/sys/Errors.h"
#include "platform/ui/Dialogs.h"

#include "module/common/U_HabilitaControles.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/payables/modality/ModalidadePaginasListadas.h"

#include "platform/db/dataset/Field.h"
#include "platform/sys/Text.h"

#include <vector>

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

namespace {

// A lookup of `coluna` over one of the bank's lists, shown by its description.
ui::table::Kind listadaLookup(db::DataSource* fonte, const char* coluna, const char* descricao)
{
    // The function given to NewByName runs when the control is made, so it keeps the pointers it
    // captured: the data source and both texts must still exist then. The row's column and the
    // list's key share one name, hence coluna is used twice.
    return ui::table::NewByName<ui::TDBLookupComboBox>([fonte, coluna, descricao](ui::TDBLookupComboBox& c) {
        c.SetDataField(coluna);
        c.SetListSource(fonte);
        c.SetKeyField(coluna);
        c.SetListField(descricao);
    });
}

// The pages of the three banks whose service types the database lists, and which are credit pages.
struct PaginaServicoListado {
    // Must match the page name passed to LinhasListadas exactly; it also becomes the end of the
    // names of the controls placed on that page.
    const char* Pagina;
    bool Credito;
};
const std::vector<PaginaServicoListado>& listadaPaginasServico()
{
    static const std::vector<PaginaServicoListado> p = {
        {"tabBanrisulContaCorrente", true},
        {"tabBanrisulTT", false},
        {"tabBanrisulContasTributosComCodigoBarras", false},
        {"tabSofisaContaCorrente", true},
        {"tabSofisaTT", false},
        {"tabSofisaContasTributosComCodigoBarras", false},
        {"TbSCreditoCCSicoob", true},
        {"TbSDupBancariaSicoob", false},
        {"TbSContasTributosComCodigoBarrasSicoob", false},
    };
    return p;
}

} // namespace

// Appends to t the controls of page n, and nothing when the name is not one tested here. The tests
// are not exclusive: the Safra credit page matches the first one and the later Safra one, so it
// gets the panel with its clearing house, then the document type and the occurrence code.
void ModalidadePaginasListadasTela::LinhasListadas(ui::table::Table& t, const std::string& n)
{
    using namespace ui::table;
    if (n == "tabSafraContaCorrente") {
        // The panel goes in ahead of the choice that names it as parent. Having its own panel lets
        // paginaListadaMostrada hide the whole choice for a cheque.
        t.push_back({NewByName<ui::TPanel>(forms::PainelSemBorda), "pnlSafraCamaraCompensacao", n, "", "", Line()});
        t.push_back({escolhaLeiaute(CamarasSafra(), "CODIGO_COMPENSACAO", 3), "rgpSafraCamaraCompensacao",
                     "pnlSafraCamaraCompensacao", " Câmara de Compensação ", "", Line(60),
                     On(leiaute_, &ModalidadeLeiauteTela::rgpBanrisulCamaraCompensacaoClick)});
    } else if (n == "tabSofisaContaCorrente")
        t.push_back({escolhaLeiaute(CamarasListadas(), "CODIGO_COMPENSACAO", 2), "rgpSofisaCamaraCompensacao", n,
                     " Câmara de Compensação ", "", Line(40)});
    else if (n == "TbSCreditoCCSicoob")
        t.push_back({escolhaLeiaute(CamarasListadas(), "CODIGO_COMPENSACAO", 2), "cxDBRadioGroup28", n,
                     " Câmara de Compensação ", "", Line(40)});
    else if (n == "tabSofisaPIX")
        t.push_back({escolhaLeiaute(PagamentosPixSofisa(), "FINALIDADE_DOC", 1), "ckb_sofisa_tipo_do_pagamento", n,
                     " Tipo do Pagamento ", "", Line(40)});
    if (n == "tabSafraContaCorrente" || n == "tabSafraTitulo") {
        // The credit and boleto pages carry the same two choices on the same columns, so the
        // suffix keeps the control names apart: "rgSafraTipoDocumento" and
        // "rgSafraTipoDocumentoTT".
        const std::string s = n == "tabSafraTitulo" ? "TT" : "";
        t.push_back({escolhaLeiaute(DocumentosSafra(), "TIPO_DOCUMENTO", 7), "rgSafraTipoDocumento" + s, n,
                     " Tipo de Documento ", "", Line(80)});
        t.push_back({escolhaLeiaute(OcorrenciasSafra(), "INDICATIVO_FORMA_PAGAMENTO", 6), "rgSafraCodigoOcorrencia" + s,
                     n, " Código de Ocorrência ", "", Line(100)});
    }
    for (const PaginaServicoListado& p : listadaPaginasServico()) {
        if (n != p.Pagina)
            continue;
        // Adds a label and its lookup as a pair. For page "tabSofisaTT" the service type gives
        // "cmbTipoServicotabSofisaTT", with "lbl" put before it for the label.
        auto lookup = [&](const char* rotulo, const std::string& nome, Kind k) {
            t.push_back({NewByName<ui::TLabel>(), "lbl" + nome, n, rotulo, "", ui::table::Caption()});
            t.push_back({std::move(k), nome, n, "", "", Editor(50)});
        };
        lookup("Tipo do Serviço / Tipo do Pagamento", "cmbTipoServico" + n,
               listadaLookup(&ctx_.FinalidadesDoc, "FINALIDADE_DOC", "DESCRICAO_FINALIDADE_DOC"));
        // The service complement and the TED purpose exist only on credit pages; the boleto
        // routine for a new row empties both columns.
        if (p.Credito) {
            lookup("Complemento Tipo Serviço", "cmbCompTipoServico" + n,
                   listadaLookup(&DS_CompTipoServicoPagto, "COMP_TIPO_SERVICO", "DESCRICAO_COMP_TIPO_SERVICO"));
            lookup("Finalidade TED", "cmbFinalidadeTed" + n,
                   listadaLookup(&DS_FinalidadeTedPagto, "FINALIDADE_TED", "DESCRICAO_FINALIDADE_TED"));
        }
    }
}

// Call it with the same bank that produced p: Camara is set only for a listed bank, so the control
// name asked for below is never null.
void ModalidadePaginasListadasTela::paginaListadaMostrada(AbaControles& a, int banco, const PaginaListada& p)
{
    if (p.Camara)
        if (auto* r = ctx_.Controle<ui::TControl>(CamaraDoBancoListado(banco)))
            r->SetEnabled(*p.Camara);
    if (p.PainelCamara)
        if (auto* painel = ctx_.Controle<ui::TPanel>("pnlSafraCamaraCompensacao"))
            painel->SetVisible(*p.PainelCamara);
    if (p.ChavePix) {
        // Sofisa's PIX page: a transfer takes a key, a QR-code payment its code.
        for (const char* c : {"rgTipoChavetabSofisaPIX", "dbeChavePixtabSofisaPIX"})
            if (auto* w = ctx_.Controle<ui::TControl>(c))
                w->SetEnabled(*p.ChavePix);
        // The opposite of the key controls, so one kind of entry is open at a time: "45" opens the
        // key type and key, "47" the QR code.
        if (auto* w = ctx_.Controle<ui::TControl>("dbmQRCodetabSofisaPIX"))
            w->SetEnabled(!*p.ChavePix);
    }
    // The boleto's bank as its edit shows it: its name and its bar-code type.
    db::Query& q = ctx_.Linhas;
    // The page position comes from the bank's table, so it is checked against the pages the tab
    // really has. The lookup runs only when both the edit and the row's column hold text; with
    // either one blank, the labels stay as they are.
    if (p.BancoDoBoleto && p.Pagina && *p.Pagina < a.Lista.size()) {
        PaginaControles& pc = a.Lista[*p.Pagina];
        if (pc.BancoFornecedor && !sys::trim(pc.BancoFornecedor->Text()).empty() &&
            !sys::trim(q.FieldByName("CODIGO_BANCO_FORNECEDOR").AsString()).empty())
            ctx_.BancoFornecedorExit(pc.BancoFornecedor);
    }
}

// Handles only the clearing-house state and the boleto labels; the other flags in n are not acted
// on here.
void ModalidadePaginasListadasTela::novaLinhaListadaAplicada(AbaControles& a, int banco, const NovaLinhaListada& n)
{
    if (n.Camara)
        if (auto* r = ctx_.Controle<ui::TControl>(CamaraDoBancoListado(banco)))
            r->SetEnabled(*n.Camara);
    // Goes by page type rather than position, so every boleto page of the tab is blanked,
    // whichever page is showing. A page may lack either label.
    if (n.LimpaRotulosBoleto)
        for (PaginaControles& pc : a.Lista)
            if (pc.Tipo == TipoPagina::Boleto) {
                if (pc.RotuloBanco)
                    pc.RotuloBanco->SetCaption("");
                if (pc.RotuloTipoCodBar)
                    pc.RotuloTipoCodBar->SetCaption("");
            }
}

ModalidadePaginasListadasTela::ModalidadePaginasListadasTela(ContextoTelaModalidade& contexto,
                                                             ModalidadeLeiauteTela& leiaute, db::Query& complementos,
                                                             db::Query& finalidadesTed)
    : ctx_(contexto)
    , leiaute_(leiaute)
    , complementos_(complementos)
    , finalidadesTed_(finalidadesTed)
{
    // Ties the two list sources to their queries, which the lookups made by LinhasListadas read
    // through, so both queries must live as long as those controls use them.
    DS_CompTipoServicoPagto.SetDataSet(&complementos_);
    DS_FinalidadeTedPagto.SetDataSet(&finalidadesTed_);
}

} // namespace zepta::payables

#include "module/frame/Formularios.h"
#include "module/payables/titles/TituloPagarDemonstracoes.h"
#include "module/payables/titles/TituloPagarModalidades.h"

#include "module/common/U_Consulta.h"
#include "module/forms/C_Print_Form5.h"
#include "module/forms/U_FiltroGlobal.h"
#include "module/forms/U_FiltroGlobal2.h"
#include "module/forms/U_PesquisaGlobal.h"
#include "module/forms/U_PesquisaGlobal2.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/forms/U_PesquisaGlobal5Report.h"
#include "module/forms/U_Preview.h"
#include "module/forms/U_RelatorioExportar.h"
#include "module/frame/U_Erro.h"
#include "module/integrations/U_AutenticaSenha.h"
#include "module/integrations/U_CEP.h"
#include "module/integrations/U_OrdemCompraDetalhePrioridadeMonitoramento.h"
#include "module/integrations/U_SEFAZ.h"
#include "module/payables/banks/U_Banco.h"
#include "module/payables/modality/U_ConfiguraLeitor.h"
#include "module/payables/modality/U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "module/payables/titles/U_GerarParcelasContasPagar.h"
#include "module/payables/titles/U_Titulo_Pagar.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe_Anexos.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe_Custo.h"
#include "module/payables/titles/U_Titulo_Pagar_Detalhe_Ocorrencia.h"
#include "module/purchase_orders/advances/U_OrdemCompraAdiantamento.h"
#include "module/purchase_orders/advances/U_OrdemCompraContaFavorecido.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheInsereTabelaDesconto.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheJustificativa.h"
#include "module/purchase_orders/detail/U_OrdemCompraDetalheRelAdiantamento.h"
#include "module/purchase_orders/logins/U_LoginFaturamento.h"
#include "module/purchase_orders/logins/U_LoginOrdemCompra.h"
#include "module/purchase_orders/lots/U_GeraPesagemCarcaca.h"
#include "module/purchase_orders/lots/U_LoteAbateQuantidadeMortos.h"
#include "module/purchase_orders/lots/U_OrdemCompraAlteraEscalaAbate.h"
#include "module/purchase_orders/lots/U_ReclassificacaoPesagens.h"
#include "module/purchase_orders/order/SituacaoOrdemCompra.h"
#include "module/purchase_orders/order/U_DisponibilidadeCaixaDetalhe.h"
#include "module/purchase_orders/order/U_JustificativaOrdemCompraGado.h"
#include "module/purchase_orders/order/U_OrdemCompraItens.h"
#include "module/purchase_orders/order/U_OrdemCompraJustificativaPreco.h"
#include "module/purchase_orders/order/U_TabelaDescontoDetalhe.h"
#include "module/purchase_orders/settlement/U_Acerto.h"
#include "module/purchase_orders/slips/U_OrdemCompraRomaneioN.h"
#include "module/purchase_orders/workspace/OrdemCompraDemonstracoes.h"
#include "module/purchase_orders/workspace/U_OrdemCompra.h"
#include "module/purchase_orders/workspace/U_OrdemCompraFecharPrevisaoEscala.h"
#include "module/purchase_orders/workspace/U_OrdemCompraPesquisa.h"
#include "module/purchase_orders/workspace/U_OrdemCompraReprogramar.h"

#include <algorithm>

namespace zepta::frame {

namespace ui = platform::ui;
namespace db = platform::db;

namespace {

std::vector<FormularioRegistrado>& registro()
{
    static std::vector<FormularioRegistrado> r;
    return r;
}

template <class T> FabricaFormulario simples()
{
    return [](ui::Component* owner) -> ui::TForm* { return ui::TForm::Create<T>(owner); };
}

// The companies with their codes and names, as the pick lists show them.
const char* const kEmpresas = "SELECT CODIGO_EMPRESA \"Código\", RAZAO_SOCIAL \"Nome\", UF FROM ZEPTA_FIS.EMPRESA";

// A word-search list over the companies, with the field and operator lists filled.
template <class T> void listaDeEmpresas(T& f, bool comOrdem)
{
    f.Query.SQL().Clear();
    f.Query.SQL().Add("SELECT * FROM (");
    f.Query.SQL().Add(kEmpresas);
    f.Query.SQL().Add(")");
    f.Query.SQL().Add(kMarcaWhere);
    f.Query.SQL().Add(kMarcaOrderBy);
    if (comOrdem)
        f.Query.SQL().Add("ORDER BY \"Nome\"");
    f.Query.Open();
    f.Panel1->SetVisible(true);
    f.ComboBox1->SetItems(f.Query.FieldNames());
    f.ComboBox1->SetItemIndex(1);
    f.ComboBox2->SetItemIndex(2);
    f.SetTag(1);
}

ui::TForm* pesquisaGlobal5(ui::Component* owner)
{
    auto* f = ui::TForm::Create<forms::TF_PesquisaGlobal5>(owner);
    listaDeEmpresas(*f, true);
    f->B_Localizar->SetVisible(true);
    return f;
}

ui::TForm* pesquisaGlobal2(ui::Component* owner)
{
    auto* f = ui::TForm::Create<forms::TF_PesquisaGlobal2>(owner);
    listaDeEmpresas(*f, false);
    f->B_Pesquisar->SetVisible(true);
    return f;
}

ui::TForm* pesquisaGlobal(ui::Component* owner)
{
    auto* f = ui::TForm::Create<forms::TF_PesquisaGlobal>(owner);
    f->Query.SQL().SetText(std::string(kEmpresas) + " WHERE UPPER(RAZAO_SOCIAL) LIKE :WordSearch");
    f->WordSearch = true;
    f->ResultField = 1;
    return f;
}

// The criteria filter over a list of orders, with two criteria typed.
ui::TForm* filtroGlobal2(ui::Component* owner)
{
    auto* f = ui::TForm::Create<forms::TF_FiltroGlobal2>(owner);
    db::Query lista;
    PreparaConsulta(lista,
                    "SELECT ID_ORDEM_COMPRA_GADO \"Número Ordem Compra\", DATA_ABATE \"Data Abate\","
                    " SITUACAO \"Situação\", CABECA FROM ZEPTA_PEC.ORDEM_COMPRA_GADO");
    lista.Open();
    f->DBCB_Campo->SetItems(lista.FieldNames());
    f->CampoDefault = lista.Fields(0).FieldName();
    f->Q_Criterio.Open();
    const char* const criterios[][5] = {{"E", "Data Abate", "ENTRE", "01/12/2026", "31/12/2026"},
                                        {"OU", "Situação", "IGUAL", purchase_orders::kPendente, ""}};
    for (const auto& c : criterios) {
        f->Q_Criterio.Append();
        const char* campos[] = {"CONECTOR", "CAMPO", "OPERADOR", "VALOR1", "VALOR2"};
        for (int i = 0; i < 5; ++i)
            f->Q_Criterio.FieldByName(campos[i]).SetAsString(c[i]);
        f->Q_Criterio.Post();
    }
    f->Q_Criterio.First();
    return f;
}

// The expression filter over a list of orders, a criterion written and a sort chosen.
ui::TForm* filtroGlobal(ui::Component* owner)
{
    auto* f = ui::TForm::Create<forms::TF_FiltroGlobal>(owner);
    f->ListFieldWhere->SetItems({"CABECA", "DATA_ABATE", "ID_ORDEM_COMPRA_GADO", "SITUACAO"});
    f->ListFieldOrder->SetItems({"CABECA", "ID_ORDEM_COMPRA_GADO", "SITUACAO"});
    f->ListFieldOrderSelect->SetItems({"DATA_ABATE desc"});
    f->MemoWhere->SetText(" \"SITUACAO\" = 'PE' AND  \"CABECA\" > 10");
    return f;
}

// The multi-selection search over the sellers, with ticks and the active-flag panel.
ui::TForm* pesquisaGlobal5Report(ui::Component* owner)
{
    auto* f = ui::TForm::Create<forms::TF_PesquisaGlobal5Report>(owner);
    f->parametrosPesquisa.Sql = "SELECT 0 SEL, CODIGO_ENTIDADE \"Código\", NOME \"Nome\", ATIVA ATIVO"
                                " FROM ZEPTA_VEN.ENTIDADE";
    f->parametrosPesquisa.utilizaMultiplasSelecao = true;
    f->Prepara();
    return f;
}

// The postal-code search with two addresses found.
ui::TForm* cep(ui::Component* owner)
{
    auto* f = ui::TForm::Create<integrations::TF_CEP>(owner);
    f->edtEnd->SetText("RUA DAS FLORES");
    f->edtUf->SetText("MS");
    const char* const linhas[][5] = {{"79800-000", "RUA DAS FLORES", "CENTRO", "DOURADOS", "MS"},
                                     {"79800-001", "RUA DAS FLORES", "JARDIM AMÉRICA", "DOURADOS", "MS"}};
    for (const auto& l : linhas) {
        f->CDS.Append();
        const char* campos[] = {"Cep", "Endereco", "Bairro", "Municipio", "Uf"};
        for (int i = 0; i < 5; ++i)
            f->CDS.FieldByName(campos[i]).SetAsString(l[i]);
        f->CDS.Post();
    }
    f->CDS.First();
    return f;
}

// The taxpayer dialog with a registration found and its postal code's address offered beside it.
ui::TForm* sefaz(ui::Component* owner)
{
    auto* f = ui::TForm::Create<integrations::TF_SEFAZ>(owner);
    f->LTipoDocumento->SetCaption("CNPJ");
    f->edDocumento->SetText("11444777000161");
    f->cmbUF->SetItemIndex(f->cmbUF->IndexOf("MS"));
    f->LProgresso->SetCaption("Escolha o endereço e clique em \"Confirmar\".");
    f->L_nome->SetCaption("FAZENDA BOA VISTA LTDA");
    f->R_endereco1->SetCaption("RUA A 12 VILA VELHA DOURADOS-MS");
    f->R_endereco2->SetCaption("RUA DAS FLORES CENTRO DOURADOS-MS");
    f->L_cep->SetCaption("79800-000");
    return f;
}

// The e-mail password prompt for the buyer's mailbox, with a remembered password.
ui::TForm* autenticaSenha(ui::Component* owner)
{
    auto* f = ui::TForm::Create<integrations::TF_AutenticaSenha>(owner);
    f->edtEmail->SetText("comprador@frigorifico.com.br");
    f->SenhaLembrada = true;
    f->cbGravaSenha->SetChecked(true);
    return f;
}

// The main screen's filter dialog over the workspace on the demo data.
ui::TForm* ordemCompraPesquisa(ui::Component* owner)
{
    auto* tela = ui::TForm::Create<purchase_orders::TF_OrdemCompra>(owner);
    return ui::TForm::Create<purchase_orders::TF_OrdemCompraPesquisa>(tela, tela->ContextoDaPesquisa());
}

ui::TForm* erro(ui::Component* owner)
{
    auto* f = ui::TForm::Create<TF_Erro>(owner);
    f->sMensagemTecnica = "ORA-20001: Ordem de compra sem itens.";
    f->Memo1->SetText("A ordem de compra não tem itens: inclua ao menos um item antes de fechá-la.");
    return f;
}

} // namespace

void RegistraFormulario(const std::string& nome, FabricaFormulario fabrica)
{
    auto& r = registro();
    auto it = std::find_if(r.begin(), r.end(), [&](const FormularioRegistrado& f) { return f.nome == nome; });
    if (it != r.end())
        it->fabrica = std::move(fabrica);
    else
        r.push_back({nome, std::move(fabrica)});
}

const std::vector<FormularioRegistrado>& FormulariosRegistrados() { return registro(); }

void RegistraFormularios()
{
    RegistraFormulario("TF_Erro", erro);
    RegistraFormulario("TF_PesquisaGlobal", pesquisaGlobal);
    RegistraFormulario("TF_PesquisaGlobal2", pesquisaGlobal2);
    RegistraFormulario("TF_PesquisaGlobal5", pesquisaGlobal5);
    RegistraFormulario("TF_FiltroGlobal2", filtroGlobal2);
    RegistraFormulario("TF_FiltroGlobal", filtroGlobal);
    RegistraFormulario("TF_PesquisaGlobal5Report", pesquisaGlobal5Report);
    RegistraFormulario("TF_Print_Form5", simples<forms::TF_Print_Form5>());
    RegistraFormulario("TF_RelatorioExportar", simples<forms::TF_RelatorioExportar>());
    RegistraFormulario("TF_CEP", cep);
    RegistraFormulario("TF_SEFAZ", sefaz);
    RegistraFormulario("TF_AutenticaSenha", autenticaSenha);
    RegistraFormulario("TF_OrdemCompraPesquisa", ordemCompraPesquisa);
    RegistraFormulario("TF_Preview", simples<forms::TF_Preview>());
    RegistraFormulario("TF_OrdemCompra", simples<purchase_orders::TF_OrdemCompra>());
    RegistraFormulario("TF_OrdemCompraDetalhe", purchase_orders::DetalheDemonstracao);
    RegistraFormulario("TF_OrdemCompraDetalhePrioridadeMonitoramento",
                       integrations::PrioridadeMonitoramentoDemonstracao);
    RegistraFormulario("TF_DisponibilidadeCaixaDetalhe", purchase_orders::DisponibilidadeCaixaDemonstracao);
    RegistraFormulario("TF_OrdemCompraFecharPrevisaoEscala", purchase_orders::FecharPrevisaoEscalaDemonstracao);
    RegistraFormulario("TF_OrdemCompraReprogramar", purchase_orders::ReprogramarDemonstracao);
    RegistraFormulario("TF_GeraPesagemCarcaca", purchase_orders::GeraPesagemDemonstracao);
    RegistraFormulario("TF_OrdemCompraDetalheRelAdiantamento",
                       simples<purchase_orders::TF_OrdemCompraDetalheRelAdiantamento>());
    RegistraFormulario("TF_ReclassificacaoPesagens", purchase_orders::ReclassificacaoDemonstracao);
    RegistraFormulario("TF_OrdemCompraDetalheRomaneioAbate",
                       simples<purchase_orders::TF_OrdemCompraDetalheRomaneioAbate>());
    RegistraFormulario("TF_LoteAbateQuantidadeMortos", purchase_orders::MortosLoteDemonstracao);
    RegistraFormulario("TF_OrdemCompraAlteraEscalaAbate", purchase_orders::EscalaAbateDemonstracao);
    RegistraFormulario("TF_LoginOrdemCompra", simples<purchase_orders::TF_LoginOrdemCompra>());
    RegistraFormulario("TF_LoginFaturamento", simples<purchase_orders::TF_LoginFaturamento>());
    RegistraFormulario("TF_JustificativaOrdemCompraGado", simples<purchase_orders::TF_JustificativaOrdemCompraGado>());
    RegistraFormulario("TF_OrdemCompraItens", purchase_orders::ItensDemonstracao);
    RegistraFormulario("TF_OrdemCompraAdiantamento", purchase_orders::AdiantamentoDemonstracao);
    RegistraFormulario("TF_OrdemCompraContaFavorecido", purchase_orders::ContaFavorecidoDemonstracao);
    RegistraFormulario("TF_OrdemCompraDetalheInsereTabelaDesconto", purchase_orders::InsereTabelaDescontoDemonstracao);
    RegistraFormulario("TF_TabelaDescontoDetalhe", purchase_orders::TabelaDescontoDetalheDemonstracao);
    RegistraFormulario("TF_Acerto", purchase_orders::AcertoDemonstracao);
    RegistraFormulario("TF_AcertoDetalhe", purchase_orders::AcertoDetalheDemonstracao);
    RegistraFormulario("TF_AcertoDetalheItem", purchase_orders::AcertoDetalheItemDemonstracao);
    RegistraFormulario("TF_OrdemCompraJustificativaPreco",
                       simples<purchase_orders::TF_OrdemCompraJustificativaPreco>());
    RegistraFormulario("TF_OrdemCompraDetalheJustificativa",
                       simples<purchase_orders::TF_OrdemCompraDetalheJustificativa>());
    RegistraFormulario("TF_Banco", payables::BancoDemonstracao);
    RegistraFormulario("TF_BancoDetalhe", payables::BancoDetalheDemonstracao);
    RegistraFormulario("TF_BancoConfigBoleto", payables::BancoConfigBoletoDemonstracao);
    RegistraFormulario("TF_BancoCopiaConfigBoleto", payables::BancoCopiaConfigBoletoDemonstracao);
    RegistraFormulario("TF_BancoDetalheCheque", payables::BancoDetalheChequeDemonstracao);
    RegistraFormulario("TF_BancoDetalheChequePosicao", payables::BancoDetalheChequePosicaoDemonstracao);
    RegistraFormulario("TF_BancoNomeProcedureBoleto", payables::BancoNomeProcedureBoletoDemonstracao);
    RegistraFormulario("TF_Titulo_Pagar", payables::TituloPagarListaDemonstracao);
    RegistraFormulario("TF_Titulo_Pagar_Detalhe", payables::TituloPagarDetalheDemonstracao);
    RegistraFormulario("TF_GerarParcelasContasPagar", payables::GerarParcelasDemonstracao);
    RegistraFormulario("TF_Titulo_Pagar_Detalhe_Custo", payables::CustoTituloDemonstracao);
    RegistraFormulario("TF_Titulo_Pagar_Detalhe_Ocorrencia", payables::OcorrenciaTituloDemonstracao);
    RegistraFormulario("TF_Titulo_Pagar_Detalhe_Anexos", payables::AnexoTituloDemonstracao);
    RegistraFormulario("TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada", [](ui::Component* o) -> ui::TForm* {
        auto* v = ui::TForm::Create<payables::TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada>(o);
        v->AbreAnexos(platform::db::Value(1));
        return v;
    });
    RegistraFormulario("TF_Titulo_Pagar_Vencimentos_Notas_Entrada", [](ui::Component* o) -> ui::TForm* {
        auto* v = ui::TForm::Create<payables::TF_Titulo_Pagar_Vencimentos_Notas_Entrada>(o);
        v->pb_Sequencial_Nota_Entrada = 1;
        return v;
    });
    RegistraFormulario("TF_Titulo_Pagar_Ocorrencia", [](ui::Component* o) -> ui::TForm* {
        auto* v = ui::TForm::Create<payables::TF_Titulo_Pagar_Ocorrencia>(o);
        v->Memo1->SetText("Boleto reenviado ao fornecedor.");
        return v;
    });
    RegistraFormulario("TF_Titulo_Pagar_Detalhe_Modalidade",
                       [](ui::Component* o) { return payables::TituloPagarModalidadeDemonstracao(o, 1); });
    RegistraFormulario("TF_ConfiguraLeitor", [](ui::Component* o) -> ui::TForm* {
        auto* f = ui::TForm::Create<payables::TF_ConfiguraLeitor>(o);
        f->edtPorta->SetText("COM2");
        for (ui::TComboBox* c : {f->cbVelocidade, f->cbBitsDados, f->cbBitsParada, f->cbParidade, f->cbFluxo})
            c->SetItemIndex(c->ItemCount() - 1);
        return f;
    });
}

} // namespace zepta::frame

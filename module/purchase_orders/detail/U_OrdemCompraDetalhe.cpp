#include "module/purchase_orders/detail/U_OrdemCompraDetalhe.h"
#include "module/purchase_orders/order/U_OrdemCompraRegras.h"

#include "module/common/U_Formatos.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_HabilitaControles.h"
#include "module/purchase_orders/advances/U_OrdemCompraAdiantamento.h"
#include "module/purchase_orders/advances/U_OrdemCompraContaFavorecido.h"
#include "module/purchase_orders/order/SituacaoOrdemCompra.h"
#include "module/purchase_orders/order/U_OrdemCompraGravacao.h"
#include "module/purchase_orders/order/U_OrdemCompraServico.h"
#include "module/purchase_orders/order/U_TipoComissaoAssessor.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/sys/Errors.h"
#include "platform/sys/LocalFormat.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

#include <string>

namespace zepta::purchase_orders {

namespace db = platform::db;
namespace ui = platform::ui;

TF_OrdemCompraDetalhe* F_OrdemCompraDetalhe = nullptr;

namespace {

// ---- the statements of the detail's datasets ----

const char* const kTipoEntidade[] = {
    "select /*PRG# 3362*/",
    "       (select t.id_tipo_entidade from zepta_ven.tipo_entidade t",
    "         where t.codigo_tipo_entidade = :codigo_tipo_assessor) \"Assessor\",",
    "       (select t.id_tipo_entidade from zepta_ven.tipo_entidade t",
    "         where t.codigo_tipo_entidade = :codigo_tipo_poprietario) \"Proprietario\"",
    "  from dual",
};

const char* const kRecebimento[] = {
    "select /*PRG# 3362*/ r.id_recebimento_gado, r.id_ordem_compra_gado, r.data_recebimento \"Data\",",
    "       r.id_propriedade_rural, p.descricao \"Propriedade Rural\", r.id_entidade_proprietario,",
    "       e.codigo_entidade \"Código\", e.nome \"Proprietário\", r.pecuarista_principal",
    "  from zepta_pec.recebimento_gado r, zepta_pec.propriedade_rural p, zepta_ven.entidade e",
    " where p.id_propriedade_rural(+) = r.id_propriedade_rural",
    "   and e.id_entidade(+) = r.id_entidade_proprietario",
    "   and r.id_ordem_compra_gado = :id_ordem_compra_gado",
    " order by r.id_recebimento_gado",
};
const char* const kGadoRecebido[] = {
    "select /*PRG# 3362*/ i.id_item_recebimento_gado, i.id_recebimento_gado, e.descricao \"Espécie\",",
    "       i.quantidade \"Quantidade\"",
    "  from zepta_pec.item_recebimento_gado i, zepta_pec.especie_gado e",
    " where e.id_especie_gado(+) = i.id_especie_gado",
    "   and i.id_recebimento_gado = :id_recebimento_gado",
    " order by i.id_item_recebimento_gado",
};

const char* const kConsultaAcerto[] = {
    "select /*PRG# 3362*/ a.encerrado",
    "  from zepta_pec.acerto a, zepta_pec.acerto_lote al",
    " where al.id_acerto = a.id_acerto",
    "   and a.encerrado = 1",
    "   and a.cancelado = 0",
    "   and al.id_lote_abate = :id_lote_abate",
};

const char* const kEspecieGado[] = {
    "select /*PRG# 3362*/ distinct e.id_especie_gado, e.descricao \"Espécie\"",
    "  from zepta_pec.acerto a, zepta_pec.acerto_nota_fiscal n, zepta_mat.nota_entrada ne,",
    "       zepta_pec.item_ordem_compra_gado i, zepta_pec.especie_gado e",
    " where a.id_ordem_compra_gado = :id_ordem_compra_gado",
    "   and n.id_acerto = a.id_acerto",
    "   and nvl(n.tipo_nota, 'X') <> 'C'",
    "   and ne.sequencial_nota_entrada = n.sequencial_nota_entrada",
    "   and i.id_ordem_compra_gado = a.id_ordem_compra_gado",
    "   and e.id_especie_gado = i.id_especie_gado",
};
const char* const kEspecieGadoPauta[] = {
    "select /*PRG# 3362*/ distinct e.id_especie_gado, e.descricao \"Espécie\"",
    "  from zepta_pec.lote_abate_preco p, zepta_pec.lote_abate l, zepta_pec.especie_gado e",
    " where l.id_lote_abate = p.id_lote_abate",
    "   and l.id_ordem_compra_gado = :id_ordem_compra_gado",
    "   and e.id_especie_gado = p.id_especie_gado",
};

const char* const kAtualizaItem[] = {
    "begin",
    "  update zepta_pec.item_ordem_compra_gado i set i.situacao = :situacao",
    "   where i.id_ordem_compra_gado = :id_ordem_compra_gado;",
    "end;",
};

// Every lot price of the order whose net weight differs from its gross weight less its
// discounts, at its yield: the lots to update, and the update, which uses the same yield so
// that a lot once updated is no longer divergent.
const char* const kDivergencia[] = {
    "select /*PRG# 3362*/ distinct p.id_lote_abate",
    "  from zepta_pec.lote_abate_preco p, zepta_pec.lote_abate l, zepta_pec.tipificacao_gado t,",
    "       zepta_pec.ordem_compra_gado o",
    " where l.id_lote_abate = p.id_lote_abate",
    "   and t.id_tipificacao_gado(+) = p.id_tipificacao_gado",
    "   and o.id_ordem_compra_gado = l.id_ordem_compra_gado",
    "   and o.id_ordem_compra_gado = :id_ordem_compra_gado",
    "   and nvl(p.peso_liquido, 0) <> round((nvl(p.peso, 0) - nvl(p.desconto_peso, 0)",
    "         - nvl(p.peso, 0) * nvl(p.desconto, 0) / 100) * nvl(p.percentual_aproveitamento, 100) / 100, 3)",
    " order by p.id_lote_abate",
};
const char* const kAtualizaPesos[] = {
    "update zepta_pec.lote_abate_preco p",
    "   set p.peso_liquido = round((nvl(p.peso, 0) - nvl(p.desconto_peso, 0) - nvl(p.peso, 0) * nvl(p.desconto, 0) / "
    "100)",
    "                              * nvl(p.percentual_aproveitamento, 100) / 100, 3),",
    "       p.quantidade_acerto = p.quantidade",
    " where p.id_lote_abate = :id_lote_abate",
};

const char* const kPropriedadeRural[] = {
    "select /*PRG# 3362*/ p.id_propriedade_rural, p.roteiro",
    "  from zepta_pec.propriedade_rural p",
    " where p.id_propriedade_rural = :id_propriedade_rural",
};

const char* const kContratoVenda[] = {
    "select /*PRG# 3362*/ oc.id_ordem_compra_gado_contrato, oc.id_ordem_compra_gado, oc.id_contrato,",
    "       c.descricao \"Contrato\", c.data \"Data\", c.valor,",
    "       decode(c.situacao, 1, 'Ag. Liberação', 2, 'Em Produção', 3, 'Suspenso', 4, 'Concluído') \"Situação\",",
    "       decode(c.tipo, 'I', 'Consumo Interno', 'E', 'Exportação') \"Tipo\",",
    "       nvl(i.mascara, ',0.00') mascara_moeda, cl.nome \"Cliente\", r.nome \"Representante\"",
    "  from zepta_pec.ordem_compra_gado_contrato oc, zepta_pcp.contrato c, zepta_fin.indice i,",
    "       zepta_fin.cliente cl, zepta_ven.entidade r",
    " where c.id_contrato = oc.id_contrato",
    "   and i.codigo_indice(+) = c.codigo_indice",
    "   and cl.codigo_cliente(+) = c.codigo_cliente",
    "   and r.id_entidade(+) = c.id_entidade_representante",
    "   and oc.id_ordem_compra_gado = :id_ordem_compra_gado",
    " order by oc.id_contrato",
};
const char* const kContratoVendaInsert[] = {
    "insert into zepta_pec.ordem_compra_gado_contrato (id_ordem_compra_gado_contrato, id_ordem_compra_gado, "
    "id_contrato)",
    "values (:id_ordem_compra_gado_contrato, :id_ordem_compra_gado, :id_contrato)",
};
const char* const kContratoVendaModify[] = {
    "update zepta_pec.ordem_compra_gado_contrato set id_ordem_compra_gado = :id_ordem_compra_gado,",
    "  id_contrato = :id_contrato",
    " where id_ordem_compra_gado_contrato = :old_id_ordem_compra_gado_contrato",
};
const char* const kContratoVendaDelete[] = {
    "delete from zepta_pec.ordem_compra_gado_contrato",
    " where id_ordem_compra_gado_contrato = :old_id_ordem_compra_gado_contrato",
};

// The order's ICMS collection guides with their entry invoice, its supplier and operation code.
const char* const kGuias[] = {
    "select /*PRG# 3362*/ g.*, n.numero_nota nota_entrada, n.valor_icms, e.codigo_entidade, e.nome, e.uf,",
    "       trunc(n.codigo_natureza_operacao) cfop",
    "  from zepta_pec.ordem_compra_guia_rec_icms g, zepta_mat.nota_entrada n, zepta_mat.fornecedor f,",
    "       zepta_ven.entidade e",
    " where g.id_ordem_compra_gado = :id_ordem_compra_gado",
    "   and n.sequencial_nota_entrada(+) = g.sequencial_nota_entrada",
    "   and f.codigo_fornecedor(+) = n.codigo_fornecedor and e.id_entidade(+) = f.id_entidade",
    " order by n.numero_nota, g.sequencial_nota_entrada",
};

const char* const kParametros[] = {
    "select /*PRG# 3362*/ p.codigo_empresa, p.filtra_ordem_fechada, p.aprovacao_ordem_compra,",
    "       p.utiliza_aliquota_desconto, p.descricao_funrural, p.empenho_adiantamento_icms,",
    "       p.utiliza_motivo_reclassificacao, p.cota_abate_data_digitacao, p.imprime_inss, p.funcao,",
    "       p.impr_frete_comiss_despesa_gta, p.pesagem_item_recebimento, p.utiliza_workflow_preco_acerto,",
    "       p.forma_controle_workflow_acerto, p.bloq_negociacao_oc_aprovada, p.imprime_despesas_acessorias_oc,",
    "       p.validar_especie_negociada_oc, p.funrural_pessoa_fisica, p.funrural_pessoa_juridica,",
    "       p.descricao_campo_fundepec, p.descricao_campo_fundeinfra, p.informar_animais_mortos,",
    "       nvl(p.ativa_alcada_compra, 0) ativa_alcada_compra, p.empenho_transferencia",
    "  from zepta_pec.parametros p",
    " where p.codigo_empresa = :codigo_empresa",
};

// The staff row of the database user, matched whole (a user name is not a pattern).
const char* const kFuncionario[] = {
    "select /*PRG# 3362*/ f.codigo_funcionario, f.nome, f.permite_alterar_precos_lote,",
    "       f.cancelar_ordem_compra_gado, f.altera_tab_desconto_gado, f.permissao_ordem_compra_gado",
    "  from zepta_rh.funcionario f",
    " where f.username = :username",
};

// The grid menu items the settled-order lock disables.
constexpr const char* kItensBloqueioAcerto[] = {
    "Detalhe1", "Detalhe2", "Adiciona1", "Adiciona2", "Modifica1", "Modifica2", "Exclui1", "Exclui2",
};

} // namespace

TF_OrdemCompraDetalhe::TF_OrdemCompraDetalhe(ui::Component* owner, const ContextoDetalhe& contexto)
    : TCF_OrdemCompraDetalhe(owner)
    , Monitoramento(ContextoAbaMonitoramento {contexto.ParametroCompra, OrdemEditada(MainTable),
                                              [this] { return IdOrdem(); }, [this] { Grava(); },
                                              [this](bool ligada, bool pendente) {
                                                  Cabecalho.MostraMonitoramento(ligada, pendente);
                                                  tbPropriedadeRecebimento->SetTabVisible(ligada);
                                                  tabMonitoramento->SetTabVisible(ligada);
                                              },
                                              [this](const std::string& propriedade, const std::string& recebimento) {
                                                  Cabecalho.LegendasSolicitacao(propriedade, recebimento);
                                              }})
    , Pagamento(ContextoAbaPagamento {
          .Dono = *this,
          .Ordem = OrdemEditada(MainTable),
          .IdOrdem = [this] { return IdOrdem(); },
          .Empresa = contexto.Empresa,
          .Parametros = Q_Parametros,
          .Servico = contexto.Servico,
          .Gravacao = contexto.Gravacao.Escopo(),
          .ConsultaAcerto = Q_Consulta_Acerto,
          .MenuGrade = *PopupMenu3,
          .LoteFocado = [this] { return Lotes.LoteFocado(); },
          .AplicaEstado = [this](const EstadoBotoesDetalhe& e) { AplicaEstado(e); },
          .Grava = [this] { Grava(); },
      })
    , Itens(contextoItens(contexto))
    , Cotas(ContextoAbaCotas {contexto.ParametroCompra, contexto.Servico, OrdemEditada(MainTable),
                              [this] { return IdOrdem(); },
                              [this](const std::string& situacao) { AtualizaSituacaoItens(situacao); }})
    , Adiantamentos(ContextoAbaAdiantamento {
          *this, contexto.Servico, OrdemEditada(MainTable), [this] { return IdOrdem(); },
          [this]() -> db::Query& { return Q_Parametros.Active() ? Q_Parametros : contexto_.Parametros; },
          [this] { Grava(); }})
    , Botoes(ContextoAbaBotoes {
          .Dono = *this,
          .Ordem = OrdemEditada(MainTable),
          .IdOrdem = [this] { return IdOrdem(); },
          .Servico = contexto.Servico,
          .ParametroCompra = contexto.ParametroCompra,
          .Parametros = Q_Parametros,
          .ParametrosDaLista = contexto.Parametros,
          .Funcionario = Q_Funcionario,
          .CicloVida = CicloVida,
          .SpeedButton25 = SpeedButton25,
          .SpeedButton28 = SpeedButton28,
          .SpeedButton38 = SpeedButton38,
          .btnModificar = btnModificar,
          .bVisualizarCartaoAssinatura = bVisualizarCartaoAssinatura,
          .B_Sair = B_Sair,
          .GeraFaturamento = gera_faturamento_ordem_compra,
          .Grava = [this] { Grava(); },
          .ExisteAcertoAtivo = [this] { return existeAcertoAtivo(); },
          .ExisteEscalaAbate = [this] { return VerificaExisteEscalaAbate(); },
          .AplicaEstado = [this](const EstadoBotoesDetalhe& e) { AplicaEstado(e); },
          .AtivaMonitoramento = [this] { Monitoramento.AtivaMonitoramento(); },
          .GravaPagamentoEmEdicao = [this] { Pagamento.GravaEmEdicao(); },
          .GravaLoteEmEdicao = [this] { Lotes.GravaEmEdicao(); },
          .BloqueiaEdicaoPorAlcada = [this] { Pagamento.BloqueiaEdicaoPorAlcada(); },
          .ReabreLotes = [this] { Lotes.ReabreLotes(); },
          .FaturamentoLiberado = [this] { return Lotes.FaturamentoLiberado(); },
          .LoteComAcerto = [this] { return Lotes.LoteComAcerto(); },
          .MercadoFuturoMarcado = [this] { return Cabecalho.Termos.MercadoFuturoMarcado(); },
          .MostraMercadoFuturo = [this](std::optional<ui::Color> cor) { Cabecalho.Termos.MostraMercadoFuturo(cor); },
          .MostraCartaoAssinatura =
              [this](const AvisoCartaoAssinatura& aviso) { Cabecalho.Partes.MostraCartaoAssinatura(aviso); },
      })
    , CicloVida(contexto.Servico,
                TOrdemCompraCicloVida::Tela {this, contexto.FonteOrdem, [this] { GravaSituacaoAtual(); }})
    , contexto_(contexto)
{
    SetName("F_OrdemCompraDetalhe");
    SetCaption("Detalhe das Ordens de Compra de Matéria Prima");
    // The tabs' own controls, before the header's controls are tied to the order row.
    ui::table::Build(*this,
                     ui::table::Join({Cabecalho.linhas(), Contas.linhas(), Monitoramento.linhas(), Negociacao.linhas(),
                                      Pagamento.linhas(), Itens.linhas(), Lotes.linhas(), TabelaDesconto.linhas(),
                                      Adiantamentos.linhas()}));
    criaConsultas();
    ligaControles();
    Itens.ligaItens();
    Botoes.liga();
    Pagamento.ligaPagamento();
    Cabecalho.ligaCabecalho();
    Cotas.criaConsultasCotas();
    Itens.ligaItensDialogo();
    Monitoramento.ligaMonitoramento();
    Adiantamentos.liga();
    Contas.liga();
    TabelaDesconto.ligaTabelaDesconto();
    Negociacao.ligaNegociacao();
    if (contexto.Aberto)
        contexto.Aberto(*this);
    OnDestroy = [this](ui::Component*) {
        Adiantamentos.liberaDialogo();
        Monitoramento.liberaDialogo();
    };
}

TF_OrdemCompraDetalhe::~TF_OrdemCompraDetalhe()
{
    Q_Recebimento.AfterScroll = nullptr;
    if (F_OrdemCompraDetalhe == this)
        F_OrdemCompraDetalhe = nullptr;
}

void TF_OrdemCompraDetalhe::criaConsultas()
{

    PreparaConsulta(Q_Tipo_Entidade, "Q_Tipo_Entidade", kTipoEntidade);
    Q_Tipo_Entidade.ParamByName("CODIGO_TIPO_ASSESSOR").SetAsInteger(6);
    Q_Tipo_Entidade.ParamByName("CODIGO_TIPO_POPRIETARIO").SetAsInteger(5);

    PreparaConsulta(Q_Recebimento, "Q_Recebimento", kRecebimento);
    DS_Recebimento.SetDataSet(&Q_Recebimento);
    // the received cattle of the receipt the list is on, and what its menu offers for them
    Q_Recebimento.AfterScroll = [this](db::DataSet& r) {
        reabre(Q_GadoRecebido, "ID_RECEBIMENTO_GADO",
               r.IsEmpty() ? db::Variant() : r.FieldByName("ID_RECEBIMENTO_GADO").Value());
        for (ui::TMenuItem* i : {Adiciona3, Modifica3, Exclui3})
            i->SetEnabled(!Q_GadoRecebido.IsEmpty());
    };
    PreparaConsulta(Q_GadoRecebido, "Q_GadoRecebido", kGadoRecebido);
    DS_GadoRecebido.SetDataSet(&Q_GadoRecebido);

    Lotes.criaConsultasLotes();

    PreparaConsulta(Q_Consulta_Acerto, "Q_Consulta_Acerto", kConsultaAcerto);
    PreparaConsulta(Q_EspecieGado, "Q_EspecieGado", kEspecieGado);
    PreparaConsulta(Q_EspecieGadoPauta, "Q_EspecieGadoPauta", kEspecieGadoPauta);
    PreparaConsulta(Q_AtualizaItem, "Q_AtualizaItem", kAtualizaItem);
    PreparaConsulta(Q_Atualiza_Pesos, "Q_Atualiza_Pesos", kAtualizaPesos);
    PreparaConsulta(Q_PropriedadeRural, "Q_PropriedadeRural", kPropriedadeRural);
    DS_PropriedadeRural.SetDataSet(&Q_PropriedadeRural);
    PreparaConsulta(Q_ContratoVenda, "Q_ContratoVenda", kContratoVenda);
    Q_ContratoVenda.SetCachedUpdates(true);
    UpdContratoVenda.Name = "UpdContratoVenda";
    UpdContratoVenda.InsertSQL().SetLines(kContratoVendaInsert);
    UpdContratoVenda.ModifySQL().SetLines(kContratoVendaModify);
    UpdContratoVenda.DeleteSQL().SetLines(kContratoVendaDelete);
    Q_ContratoVenda.SetUpdateObject(&UpdContratoVenda);
    // A new link: its key from the sequence, the order's key.
    Q_ContratoVenda.OnNewRecord = [this](db::DataSet& d) {
        d.FieldByName("ID_ORDEM_COMPRA_GADO_CONTRATO")
            .SetAsFloat(ProximoSequencial("zepta_pec.sq_ordem_compra_gado_contrato"));
        d.FieldByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(IdOrdem());
    };
    // The contract's value in its currency's mask.
    Q_ContratoVenda.AfterOpen = [](db::DataSet& d) {
        db::Field& valor = d.FieldByName("VALOR");
        valor.OnGetText = [&d](db::Field& f, std::string& texto, bool) {
            texto =
                f.IsNull() ? "" : platform::sys::formatFloat(d.FieldByName("MASCARA_MOEDA").AsString(), f.AsFloat());
        };
    };
    PreparaConsulta(Qr_OrdemComprasGuia, "Qr_OrdemComprasGuia", kGuias);
    // the ICMS collection guides' amounts
    Qr_OrdemComprasGuia.AfterOpen = [](db::DataSet& ds) {
        for (const char* campo : {"VALOR_ICMS", "VALOR_PAGAMENTO", "FRETE", "ICMS_PAUTA", "TAXA", "APROVEITAMENTO"})
            if (db::Field* f = ds.FindField(campo))
                f->SetDisplayFormat("##,###,##0.00");
    };
    DS_OrdemComprasGuia.SetDataSet(&Qr_OrdemComprasGuia);
    PreparaConsulta(Q_Parametros, "Q_Parametros", kParametros);
    PreparaConsulta(Q_Funcionario, "Q_Funcionario", kFuncionario);
}

void TF_OrdemCompraDetalhe::ligaControles()
{
    // The header controls show the order row; the route shows the property's.
    Cabecalho.Termos.MostraRoteiroDe(DS_PropriedadeRural);
    for (ui::Component* c : ComponentList()) {
        auto* d = dynamic_cast<ui::DataBound*>(c);
        if (d != nullptr && d->DataSource() == nullptr && !d->DataField().empty() && !Lotes.MostraListaDaAba(c))
            d->SetDataSource(&contexto_.FonteOrdem);
    }
    // The totals strip shows the focused lot's value panel.
    const std::pair<ui::TDBText*, const char*> painel[] = {
        {DBText18, "TOTAL_GERAL"},           {DBText23, "TOTAL_CABECAS"},
        {DBText20, "VALOR_FUNRURAL"},        {DBText19, "VALOR_LIQUIDO"},
        {DBText21, "PERCENTUAL_FIDELIDADE"}, {DBText16, "BONUS_FIDELIDADE"},
        {DBText22, "PERCENTUAL_UE"},         {DBText17, "BONUS_UE"},
    };
    Lotes.LigaPainelTotais(painel);
    DBGridRecebimento->SetDataSource(&DS_Recebimento);
    DBGridGadoRecebido->SetDataSource(&DS_GadoRecebido);
    DBGridGuiaRecolhimento->SetDataSource(&DS_OrdemComprasGuia);

    Lotes.ligaLotes();

    {
        using namespace ui::table;
        using F = TF_OrdemCompraDetalhe;
        const auto troca = [](void (F::*h)(ui::Component*)) { return When(&ui::TPageControl::OnChange, h); };
        Build(*this,
              {
                  Bind("PageControl2", troca(&F::PageControl2Change)),
                  Bind("pageControlItens", troca(&F::pageControlItensChange)),
                  Bind("PageControl1", troca(&F::PageControl1Change)),
              });
    }
    PageControl2->SetActivePage(TabSheet2);
    PageControl1->SetActivePage(TabGeral);
    pageControlItens->SetActivePage(tabItens);
    Lotes.MostraPrecosPesoMorto();
}

double TF_OrdemCompraDetalhe::IdOrdem() const
{
    return MainTable != nullptr && MainTable->Active() ? MainTable->FieldByName("Número Ordem Compra").AsFloat() : 0;
}

ContextoAbaItens TF_OrdemCompraDetalhe::contextoItens(const ContextoDetalhe& contexto)
{
    return {*this,
            OrdemEditada(MainTable),
            [this] { return IdOrdem(); },
            Q_Parametros,
            contexto.ParametroCompra,
            contexto.Servico,
            *PopupMenu2,
            *lb_Comissao,
            *DBE_Comissao,
            *Label27,
            *Label31,
            *lblFunrural,
            vLiberandoFaturamento,
            [this] { TabelaDesconto.EsqueceDescontoPendente(); },
            [this](db::DataSet& item) { TabelaDesconto.AnotaDescontoDoItem(item); },
            [this] { TabelaDesconto.VinculaDescontoDoItem(); },
            [this](double empresa, double especie, double ordem, double item) {
                if (TabelaDesconto.ControleDesconto())
                    TabelaDesconto.RemoveTabelaDescontoEspecie(empresa, especie, ordem, item);
            },
            [this] { Adiantamentos.AtualizaAdiantamentos(); },
            [this](db::DataSet& item) { Cotas.StatusPrecoItem(item); },
            [this] { Grava(); },
            [this] { Pagamento.ReabreFormas(); },
            [this] { return Botoes.habilitaBotaoInclui(); },
            [this] { return Botoes.AutorizaAlteracaoNegociacao(); }};
}

// ---- steps other screens call ----

// The order's save stores the row: the class form's save (rights, then the post in its own
// transaction) is its post.
void TF_OrdemCompraDetalhe::Grava()
{
    contexto_.Gravacao.Grava(*MainTable, [this] { TCF_OrdemCompraDetalhe::Grava(); });
}

void TF_OrdemCompraDetalhe::GravaSituacaoAtual()
{
    if (MainTable == nullptr || MainTable->State() != db::DataSetState::Edit)
        return;
    const auto atualizando = contexto_.Gravacao.GravaSituacao();
    const double id = IdOrdem();
    db::Query lida;
    PreparaConsulta(lida,
                    "SELECT /*PRG# 3362*/ SITUACAO, USUARIO_FECHAMENTO, DATA_FECHAMENTO, ID_MODIFICA_OC"
                    "  FROM ZEPTA_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :ID");
    lida.ParamByName("ID").SetAsFloat(id);
    lida.Open();
    if (!lida.IsEmpty()) {
        const Situacao* descrita = BuscaSituacao(lida.FieldByName("SITUACAO").AsString());
        const std::vector<std::pair<std::string, db::Variant>> valores = {
            {"Situação", lida.FieldByName("SITUACAO").Value()},
            {"USUARIO_FECHAMENTO", lida.FieldByName("USUARIO_FECHAMENTO").Value()},
            {"DATA_FECHAMENTO", lida.FieldByName("DATA_FECHAMENTO").Value()},
            {"ID_MODIFICA_OC", lida.FieldByName("ID_MODIFICA_OC").Value()},
            {"Descrição Situação", db::Variant(descrita != nullptr ? descrita->Descricao : "")},
        };
        // The stored values are the row's from now on; only they are written, by key.
        db::Query grava;
        PreparaConsulta(grava,
                        "UPDATE /*PRG# 3362*/ ZEPTA_PEC.ORDEM_COMPRA_GADO SET SITUACAO = :SITUACAO,"
                        " USUARIO_FECHAMENTO = :USUARIO_FECHAMENTO, DATA_FECHAMENTO = :DATA_FECHAMENTO"
                        " WHERE ID_ORDEM_COMPRA_GADO = :ID");
        grava.ParamByName("SITUACAO").SetValue(valores[0].second);
        grava.ParamByName("USUARIO_FECHAMENTO").SetValue(valores[1].second);
        grava.ParamByName("DATA_FECHAMENTO").SetValue(valores[2].second);
        grava.ParamByName("ID").SetAsFloat(id);
        grava.ExecSQL();
        MainTable->TakeStoredValues(valores);
    }
}

void TF_OrdemCompraDetalhe::AtivaQuery() { Itens.ReabreItens(); }

void TF_OrdemCompraDetalhe::AtualizaSituacaoItens(const std::string& situacao)
{
    Q_AtualizaItem.ParamByName("SITUACAO").SetAsString(situacao);
    Q_AtualizaItem.ParamByName("ID_ORDEM_COMPRA_GADO")
        .SetAsFloat(contexto_.Ordem.FieldByName("Número Ordem Compra").AsFloat());
    Q_AtualizaItem.ExecSQL();
}

// ---- creation ----

void TF_OrdemCompraDetalhe::FormCreate(ui::Component* Sender)
{
    TCF_OrdemCompraDetalhe::FormCreate(Sender);
    Adiantamentos.criaDialogo();
    // The buyer of a new order is the database user's staff row.
    if (Cabecalho.Partes.CompradorVisivel() && contexto_.Ordem.State() == db::DataSetState::Insert)
        presetComprador();
    Monitoramento.criaDialogo(this);
}

void TF_OrdemCompraDetalhe::presetComprador()
{
    db::DataSet& m = contexto_.Ordem;
    const db::Variant codigo =
        BuscaCampo("ZEPTA_RH.FUNCIONARIO", "CODIGO_FUNCIONARIO", "USERNAME", db::Variant(UsuarioBanco()));
    m.FieldByName("Código Funcionário").SetValue(codigo);
    m.FieldByName("Comprador Ordem Compra")
        .SetValue(codigo.isNull() ? db::Variant()
                                  : BuscaCampo("ZEPTA_RH.FUNCIONARIO", "NOME", "CODIGO_FUNCIONARIO", codigo));
}

void TF_OrdemCompraDetalhe::PreparaAlteracao(db::Query& MTable)
{
    MainTable = &MTable;
    const forms::Permissoes p = forms::LePermissoes();
    NO_Insert = p.NO_Insert;
    NO_Update = p.NO_Update;
    NO_Delete = p.NO_Delete;
    MainTable->Edit();
}

// ---- show ----

void TF_OrdemCompraDetalhe::FormShow(ui::Component* Sender)
{
    TCF_OrdemCompraDetalhe::FormShow(Sender);
    db::Query& m = *MainTable;
    auto& compra = contexto_.ParametroCompra;
    const db::Variant empresa = m.FieldByName("Empresa").Value();
    const db::Variant id = db::Variant(IdOrdem());

    if (m.State() == db::DataSetState::Edit)
        GravaSituacaoAtual();
    Lotes.ZeraQuantidadeInicial();
    vLiberandoFaturamento = false;
    Cabecalho.Termos.AplicaPagadorFrete();
    Itens.ZeraAliquotaFunrural();
    v_id_modifica_oc = m.FieldByName("ID_MODIFICA_OC").AsFloat();
    reabre(Q_Parametros, "CODIGO_EMPRESA", empresa); // the company's parameters, read by the steps below
    Itens.GuardaAssessorAnterior(m.FieldByName("Código Assessor").AsInteger());
    Itens.AtualizaComissaoItens();
    const bool validade = m.FieldByName("UTILIZA_VALIDADE_OC").AsInteger() == 1;
    lblValidadeOc->SetVisible(validade);
    DBTextValidade->SetVisible(validade);
    Cabecalho.Recebimento.MostraOrdemRecebimento(ValorConfiguracao("UTILIZA_ORDEM_RECEBIMENTO").asInteger() == 1);
    Cabecalho.Recebimento.AtivaVinculoRecebimento();
    gera_faturamento_ordem_compra = int(ValorConfiguracao("gera_faturamento_ordem_compra").asInteger());
    Cabecalho.Termos.MostraFunrural(false);
    reabre(compra, "CODIGO_EMPRESA", empresa); // the purchase parameters, read by the steps below
    const bool pesoVivo = parametro(compra, "VISUALIZA_NEGOCIACAO_PESO_VIVO", 1);
    TabPesoVivo->SetTabVisible(pesoVivo && parametro(compra, "NEGOCIACAO_PESO_VIVO_LOTE", 0));
    TabPesoVivoLote->SetTabVisible(pesoVivo && parametro(compra, "NEGOCIACAO_PESO_VIVO_LOTE", 1));
    reabre(Q_Funcionario, "USERNAME", db::Variant(UsuarioBanco())); // the user's staff row and its rights
    Cabecalho.Termos.MostraCompraTransferencia(parametro(compra, "VISUALIZA_COMPRA_TRANSFERENCIA", 1));
    if (!Q_Funcionario.IsEmpty()) // the lots tab shows to a user with the order right
        TabSheet12->SetTabVisible(Q_Funcionario.FieldByName("PERMISSAO_ORDEM_COMPRA_GADO").AsInteger() == 1);
    if (!Q_Tipo_Entidade.Active())
        Q_Tipo_Entidade.Open();
    Pagamento.AbreFormas(empresa);
    AtivaQuery();
    reabre(Q_EspecieGado, "ID_ORDEM_COMPRA_GADO", id);
    reabre(Q_EspecieGadoPauta, "ID_ORDEM_COMPRA_GADO", id);
    Lotes.DefineAtalhoVisualizar(Q_Parametros.IsEmpty() ? "" : Q_Parametros.FieldByName("FUNCAO").AsString());
    reabre(Q_ContratoVenda, "ID_ORDEM_COMPRA_GADO", id);
    Cabecalho.Termos.MostraOpcoesDesconto(parametro(Q_Parametros, "UTILIZA_ALIQUOTA_DESCONTO", 1),
                                          !parametro(Q_Parametros, "IMPRIME_DESPESAS_ACESSORIAS_OC", 0) &&
                                              !Q_Parametros.IsEmpty());
    Botoes.AtivaBotoes();
    Lotes.ReabreLotes(); // its focused lot feeds the totals strip below
    // an order in edit takes its situation's header text
    if (const Situacao* s = BuscaSituacao(m.FieldByName("Situação").AsString());
        s != nullptr && s->TextoDetalhe != nullptr && m.InEditMode())
        m.FieldByName("Descrição Situação").SetAsString(s->TextoDetalhe);
    db::Query bloco; // while the detail is open, a lot price change writes its rows
    PreparaConsulta(bloco, "Begin\n  ZEPTA_PEC.PKG_LOTE_ABATE_PRECO.g_gerar_registros ::= 1;\nEnd;");
    bloco.ExecSQL();
    // a billing order only refreshes its buttons; in edit, a schedule keeps the parties and a settlement locks
    if (gera_faturamento_ordem_compra != 0) {
        Botoes.AtivaBotoes();
    } else if (m.State() == db::DataSetState::Edit) {
        if (VerificaExisteEscalaAbate()) {
            EstadoBotoesDetalhe escala; // the seller, property and responsible stay with the schedule
            escala.Partes = false;
            AplicaEstado(escala);
        }
        reabre(Q_Consulta_Acerto, "ID_LOTE_ABATE", Lotes.LoteFocado());
        if (!Q_Consulta_Acerto.IsEmpty())
            bloqueioAcertoEncerrado();
    }
    { // the Funrural discount column, where the company types the Funrural
        const db::Variant digita =
            BuscaCampo("ZEPTA_PEC.PARAMETROS", "DIGITA_FUNRURAL_ORDEM_COMPRA", "CODIGO_EMPRESA", empresa);
        Lotes.MostraDescontoFunrural(!digita.isNull() && digita.asInteger() != 0);
    }
    Cabecalho.Termos.HabilitaPagadorFrete();
    if (parametro(Q_Parametros, "APROVACAO_ORDEM_COMPRA", 1)) { // approval required: an order past it keeps its terms
        const std::string s = m.FieldByName("Situação").AsString();
        if (TravadaPelaAprovacao(s))
            Botoes.BloqueioAprovacao();
    }
    { // the bonus programme's panel, labels and total caption
        const bool bonus = parametro(compra, "PROGRAMA_BONUS", 1);
        for (ui::TControl* c : std::initializer_list<ui::TControl*> {Panel3, Label21, Label24, Label28, Label29,
                                                                     DBText21, DBText22, DBText16, DBText17})
            c->SetVisible(bonus);
        Cabecalho.Termos.MostraBonus(bonus);
        const bool liquido = !bonus && parametro(Q_Parametros, "IMPRIME_INSS", 1);
        Label26->SetVisible(bonus || liquido);
        DBText19->SetVisible(bonus || liquido);
        Label75->SetCaption(bonus ? "Valor Bruto" : "Valor Total");
        Lotes.MostraProgramaBonus(bonus);
    }
    Itens.ExibeFunrural();
    // The totals strip shows the lot the lots list (reopened above) focuses, with the Funrural rate
    // now read.
    Lotes.AbreTotalLAPreco();
    Cabecalho.Partes.MostraCar();
    Cabecalho.Partes.MostraComprador(parametro(compra, "INFORMAR_COMPRADOR_OC", 1));
    if (Cabecalho.Partes.CompradorVisivel() && m.State() == db::DataSetState::Insert &&
        m.FieldByName("Código Funcionário").IsNull())
        presetComprador();
    Cabecalho.Partes.FocaPrimeiroCampo();
    // an order with a seller checks the seller again
    if (!m.FieldByName("Código Pecuarista").IsNull() && m.FieldByName("Código Pecuarista").AsFloat() != 0)
        Cabecalho.Partes.VerificaPecuaristaAoMostrar();
    // the responsible's panel shows exactly for a third party's slaughter, from the start
    Cabecalho.Partes.MostraResponsavelAbate(m.FieldByName("TIPO_ABATE").AsString());
    // the discount table tab, where the purchase uses one
    const bool desconto = parametro(compra, "CONTROLE_DESCONTO", 1);
    tabTabelaDesconto->SetTabVisible(desconto);
    if (desconto)
        TabelaDesconto.AbreTabelaDesconto();
    pageControlItens->SetActivePage(tabItens);
    Cabecalho.Termos.HabilitaDespesaAcessoria(!existeAcertoAtivo());
    Itens.PermiteDigitarComissao(AssessorDigitaComissao(m.FieldByName("ID_ENTIDADE_ACESSOR").Value()));
    tabContaBancaria->SetTabVisible(parametro(compra, "CONTA_BANCARIA_FAVORECIDO", 1));
    Contas.abre(IdOrdem());
    reabre(Q_PropriedadeRural, "ID_PROPRIEDADE_RURAL", m.FieldByName("ID_PROPRIEDADE_RURAL").Value());
    Botoes.ExibeCartaoAssinatura();
    Monitoramento.AtivaMonitoramento();
    tabApiIntegracao->SetTabVisible(parametro(contexto_.Empresa, "UTILIZA_INTEG_API_QUORVANT", 1));
    PageControl2->SetActivePage(TabSheet2);
    Cabecalho.Termos.MostraNegociacaoFutura(parametro(compra, "ACEITE_NEGOCIACAO_FUTURA", 1));
    Botoes.HabilitaNegociacaoMercadoFuturo(m.FieldByName("NEGOCIACAO_MERCADO_FUTURO").AsInteger() == 1);
    Monitoramento.AtivaMonitoramento();
    Monitoramento.AtualizaBotoesMonitoramento();
    Lotes.HabilitaGrades();
    Cabecalho.Termos.TravaRastreado();
    Cabecalho.Termos.HabilitaTipoAbate(!VerificaExisteAbate());
    PageControl2->SetActivePage(TabSheet2);
    PageControl1->SetActivePageIndex(1);
    PageControl1->SetActivePageIndex(0);
    PageControl1->SetActivePage(TabGeral);
    Lotes.MostraPesoVivo(m.FieldByName("Peso Morto").AsInteger() == 0);
    Lotes.MostraPrecosPesoMorto();
    if (TabPesoVivoLote->TabVisible())
        Negociacao.ReabreLotes();
    // the ICMS collection guide tab, where the purchase records guides
    const bool guia = parametro(compra, "INFORMAR_GUIA_RECOLHIMENTO", 1);
    TbS_GuiaRecolhimentoICMS->SetTabVisible(guia);
    if (guia)
        reabre(Qr_OrdemComprasGuia, "ID_ORDEM_COMPRA_GADO", id);
    Pagamento.BloqueiaEdicaoPorAlcada();
    Lotes.HabilitaBotoesPorAlcada();
    // the page switches above took the focus off their pages: it goes back to the first field
    Cabecalho.Partes.FocaPrimeiroCampo();
}

bool TF_OrdemCompraDetalhe::existeAcertoAtivo()
{
    db::Query q;
    PreparaConsulta(q,
                    "SELECT /*PRG# 3362*/ COUNT(1) QUANTIDADE FROM ZEPTA_PEC.ACERTO"
                    " WHERE ID_ORDEM_COMPRA_GADO = :ID AND CANCELADO = 0");
    q.ParamByName("ID").SetAsFloat(IdOrdem());
    q.Open();
    return q.FieldByName("QUANTIDADE").AsInteger() > 0;
}

// A closed settlement holds the lot: nothing of the order can change any more.
void TF_OrdemCompraDetalhe::bloqueioAcertoEncerrado()
{
    HabilitaControles(this, false);
    B_Sair->SetEnabled(true);
    for (const char* nome : kItensBloqueioAcerto)
        if (auto* item = dynamic_cast<ui::TMenuItem*>(FindComponent(nome)))
            item->SetEnabled(false);
    EstadoBotoesDetalhe encerrado;
    encerrado.AcertoEncerrado = true;
    encerrado.PagamentoGrade = false;
    AplicaEstado(encerrado);
}

// ---- save, new, leave, close ----

void TF_OrdemCompraDetalhe::gravaComListas()
{
    contexto_.Gravacao.GravaComListas(*MainTable, [this] {
        Grava();
        Pagamento.GravaPendentesNaTransacao();
        Lotes.GravaPendentesNaTransacao();
    });
}

void TF_OrdemCompraDetalhe::B_GravaClick(ui::Component*)
{
    ExecutaOnExit();
    gravaComListas();
    Close();
}

void TF_OrdemCompraDetalhe::perguntaPorNaoGravados(ui::CloseAction& Action)
{
    // asked whatever the order row holds: the rows are changes of their own
    forms::PerguntaAoFechar(
        *this, *MainTable, siLang_TF_DetailGrid5->GetText("IDS_1"), [this] { gravaComListas(); }, Action, {}, true);
    if (Action == ui::CloseAction::None)
        return;
    // No: the rows go with the order row's changes (Yes stored them all)
    Pagamento.DescartaNaoGravados();
    Lotes.DescartaNaoGravados();
}

void TF_OrdemCompraDetalhe::B_NovoClick(ui::Component* Sender)
{
    TCF_OrdemCompraDetalhe::B_NovoClick(Sender);
    if (!Q_Funcionario.Active()) // the user's rights decide whether the lots tab shows
        reabre(Q_Funcionario, "USERNAME", db::Variant(UsuarioBanco()));
    if (!Q_Funcionario.IsEmpty())
        TabSheet12->SetTabVisible(Q_Funcionario.FieldByName("PERMISSAO_ORDEM_COMPRA_GADO").AsInteger() == 1);
    Botoes.liberaDadosNegociacao(true);
    PageControl2->SetActivePage(TabSheet2);
    HabilitaControles(this, true);
    Botoes.AtivaBotoes();
    Cabecalho.Partes.HabilitaCamposNovaOrdem();
    Cabecalho.Termos.AplicaPagadorFrete();
    if (!Q_Tipo_Entidade.Active())
        Q_Tipo_Entidade.Open();
    Pagamento.AbreFormasSeFechadas();
    for (db::Query* q : {&Q_EspecieGado, &Q_EspecieGadoPauta, &Q_Parametros, &Q_ContratoVenda})
        if (!q->Active())
            q->Open();
    AtivaQuery();
    EstadoBotoesDetalhe grade; // a new order's payment forms are typed in the grid
    grade.PagamentoGrade = true;
    AplicaEstado(grade);
}

void TF_OrdemCompraDetalhe::B_SairClick(ui::Component* Sender)
{
    if (PageControl2->ActivePage() == TabSheet12)
        Lotes.FocaLotes();
    TCF_OrdemCompraDetalhe::B_SairClick(Sender);
}

void TF_OrdemCompraDetalhe::FormKeyPress(ui::Component* Sender, char32_t& Key)
{
    // The payment grid keeps Enter for its own cells.
    if (Pagamento.GuardaEnter(ActiveControl()))
        return;
    TCF_OrdemCompraDetalhe::FormKeyPress(Sender, Key);
}

void TF_OrdemCompraDetalhe::FormClose(ui::Component* Sender, ui::CloseAction& Action)
{
    if (MainTable == nullptr)
        return;
    // A value its field refuses is left where it is: the base step asks whether to save, and No
    // drops it. Otherwise the focus moves so that the field's exit check runs; a check that
    // refuses (its message shown) keeps the screen.
    if (MainTable->InEditMode() && forms::EntregaSemRecusa(*this) && !Cabecalho.Partes.DeixaCampoAtual())
        platform::sys::Abort();
    if (!NO_Update && (Pagamento.NaoGravados() || Lotes.NaoGravados()))
        perguntaPorNaoGravados(Action);
    else
        TCF_OrdemCompraDetalhe::FormClose(Sender, Action);
    // A close the user cancelled keeps the screen as it is.
    if (Action == ui::CloseAction::None)
        return;
    db::Query bloco; // the lot prices stop writing their rows
    PreparaConsulta(bloco, "Begin\n  ZEPTA_PEC.PKG_LOTE_ABATE_PRECO.g_gerar_registros ::= 0;\nEnd;");
    bloco.ExecSQL();
    divergenciaDePesos();
    postaPendentes();
    pedeAprovacaoModificacao();
    atualizaListaPrincipal();
}

void TF_OrdemCompraDetalhe::divergenciaDePesos()
{
    db::Query lotes;
    PreparaConsulta(lotes, "Q_Divergencia", kDivergencia);
    lotes.ParamByName("ID_ORDEM_COMPRA_GADO").SetAsFloat(IdOrdem());
    lotes.Open();
    if (lotes.IsEmpty())
        return;
    if (ui::MessageDlg("Existe(m) peso(s) divergente(s) na Pesagem e Nota Fiscal de Entrada. Deseja Atualizar?",
                       ui::MsgDlgType::Confirmation, ui::mbYesNo) != ui::mrYes)
        return;
    for (lotes.First(); !lotes.Eof(); lotes.Next()) {
        Q_Atualiza_Pesos.ParamByName("ID_LOTE_ABATE").SetValue(lotes.FieldByName("ID_LOTE_ABATE").Value());
        Q_Atualiza_Pesos.ExecSQL();
    }
}

// Each of these lists stores a posted row at once.
void TF_OrdemCompraDetalhe::postaPendentes()
{
    Pagamento.PostaPendente();
    Lotes.PostaPendentes();
    Negociacao.PostaPendente();
}

void TF_OrdemCompraDetalhe::pedeAprovacaoModificacao()
{
    if (!MainTable->Active() || MainTable->IsEmpty())
        return;
    const double modifica = MainTable->FieldByName("ID_MODIFICA_OC").AsFloat();
    if (modifica <= 0 || modifica == v_id_modifica_oc)
        return;
    // The request commits on its own: in a transaction object of its own, not by a COMMIT in
    // the block, which would end whatever else is pending on the shared connection.
    db::OwnTransaction transacao(BaseDados());
    db::Query bloco;
    PreparaConsulta(
        bloco, "",
        {"Begin", "   zepta_pec.pkg_ordem_compra_gado.gera_aprov_modificacao_oc(:id_ordem_compra_gado);", "End;"});
    bloco.ParamByName("id_ordem_compra_gado").SetAsFloat(IdOrdem());
    bloco.ExecSQL();
    transacao.commit();
    v_id_modifica_oc = modifica;
}

void TF_OrdemCompraDetalhe::atualizaListaPrincipal()
{
    db::Query& lista = contexto_.Ordem;
    if (!lista.Active())
        return;
    const db::Variant atual = lista.IsEmpty() ? db::Variant() : lista.FieldByName("Número Ordem Compra").Value();
    lista.Close();
    lista.Open();
    if (!lista.IsEmpty() && !atual.isNull())
        lista.Locate("Número Ordem Compra", atual);
}

// Deletes the current sales-contract link, after the order's situation check and a confirmation.
void TF_OrdemCompraDetalhe::b_exclui_contratoClick(ui::Component*)
{
    if (!Q_ContratoVenda.Active() || Q_ContratoVenda.IsEmpty())
        return;
    RecusaSe(contexto_.Servico.RecusaSituacao(true));
    if (ui::MessageDlg("Deseja excluir registro?", ui::MsgDlgType::Confirmation, ui::mbYesNo) != ui::mrYes)
        return;
    forms::ExcluiNaTransacao(Q_ContratoVenda, nullptr);
}

void TF_OrdemCompraDetalhe::AplicaEstado(const EstadoBotoesDetalhe& estado)
{
    Cabecalho.AplicaEstado(estado);
    Negociacao.AplicaEstado(estado);
    Pagamento.AplicaEstado(estado);
    Itens.AplicaEstado(estado);
    Lotes.AplicaEstado(estado);
    TabelaDesconto.AplicaEstado(estado);
    Adiantamentos.AplicaEstado(estado);
}

// ---- tab changes ----

void TF_OrdemCompraDetalhe::PageControl2Change(ui::Component*)
{
    const db::Variant id = db::Variant(IdOrdem());
    Lotes.GravaPrecoEmEdicao(); // a lot price in edit is stored before the page changes
    ui::TTabSheet* aba = PageControl2->ActivePage();
    if (aba == TabSheet2) { // each page reads its own rows as it comes up
        AtivaQuery();
    } else if (aba == TabSheet9) {
        // its after-scroll opens the received cattle; an empty list does not scroll
        reabre(Q_Recebimento, "ID_ORDEM_COMPRA_GADO", id);
        if (Q_Recebimento.IsEmpty())
            Q_Recebimento.AfterScroll(Q_Recebimento);
    } else if (aba == TabSheet5) {
        Adiantamentos.AtualizaAdiantamentos();
    } else if (aba == TabSheet12) {
        Lotes.AbaLotes();
    }
    Cabecalho.Termos.HabilitaTipoAbate(true);
    Cabecalho.Termos.HabilitaTipoAbate(!VerificaExisteAbate());
}

void TF_OrdemCompraDetalhe::pageControlItensChange(ui::Component*)
{
    const bool alcada = parametro(Q_Parametros, "ATIVA_ALCADA_COMPRA", 1);
    Pagamento.MostraAlcada(alcada);
    Pagamento.BloqueiaEdicaoPorAlcada();
}

void TF_OrdemCompraDetalhe::PageControl1Change(ui::Component*)
{
    if (PageControl1->ActivePage() == TabPesoVivoLote)
        Negociacao.ReabreLotes();
}

bool TF_OrdemCompraDetalhe::VerificaExisteAbate() { return contexto_.Servico.VerificaExisteAbate(); }
bool TF_OrdemCompraDetalhe::VerificaExisteEscalaAbate() { return contexto_.Servico.VerificaExisteEscalaAbate(); }

} // namespace zepta::purchase_orders

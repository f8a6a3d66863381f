// The title detail's locks as a table over mode, row state, approval workflow and situation,
// origin and the flags that take part.
#include "module/payables/titles/TituloPagarBloqueios.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace zepta::payables {
namespace {

// One control by name and the Enabled value expected of it after the locks are applied.
struct Espera {
    const char* controle;
    bool habilitado;
};

// One row of the table. The expectations list only the controls that matter to the case; it may be
// empty when only the group of origins is compared.
struct Caso {
    const char* nome;
    // Receives a default input and either changes some fields or replaces it whole with Editando.
    std::function<void(EntradaBloqueios&)> entrada;
    std::vector<Espera> esperado;
    std::array<bool, 8> origens {}; // checked when origensConferidas
    // False unless a case asks for it, so that a case without origins is not compared with an
    // array of eight false values.
    bool origensConferidas = false;
};

// The common start of most cases: a row being edited in edit mode with the approval workflow on.
// The cases then change only what they are about.
EntradaBloqueios Editando(const char* situacao, const char* origem)
{
    EntradaBloqueios e;
    e.ModoEdicao = true;
    e.Estado = EstadoLinha::Editando;
    e.AprovacaoPagamento = true;
    // The situation on the row and the stored one are the same, as for a title whose situation has
    // not been altered since it was read.
    e.Situacao = e.SituacaoArmazenada = situacao;
    e.Origem = origem;
    return e;
}

TEST(TituloPagarBloqueios, TabelaDeModosOrigensESituacoes)
{
    const std::vector<Caso> casos = {
        {"aprovado, outras despesas, edição",
         [](EntradaBloqueios& e) { e = Editando("A", "D"); },
         {{"RG_Origem", false},
          {"DBEdit15", false},
          {"DBEdit2", false},
          {"b_Fornecedor", false},
          {"DBEdit7", false},
          {"DBDateEdit1", false},
          {"DBDateEdit2", false},
          {"DBDateEdit3", false},
          {"WimbelDBCalcEdit4", false},
          {"DBEdit13", true},
          {"DBEdit4", true},
          {"DBEdit8", true},
          {"DBEdit9", true},
          {"DBEdit10", true},
          {"DBEdit1", true},
          {"dbEdtTaxaBoleto", true},
          {"b_parcela", true}}},
        {"aprovado, previsão, edição",
         [](EntradaBloqueios& e) { e = Editando("A", "P"); },
         {{"RG_Origem", true},
          {"DBEdit15", true},
          {"DBEdit1", true},
          {"DBDateEdit2", true},
          {"DBDateEdit3", true},
          {"DBEdit4", true},
          {"DBEdit7", true}},
         {true, true, false, true, true, false, false, true},
         true},
        {"vistado, previsão, edição: só Outras Despesas",
         [](EntradaBloqueios& e) { e = Editando("V", "P"); },
         {{"RG_Origem", true}, {"DBEdit15", true}},
         {false, false, false, true, false, false, false, true},
         true},
        {"fluxo de aprovação desligado",
         [](EntradaBloqueios& e) {
             // The assignment replaces the whole input, so it must come before the flags; a flag
             // set earlier would be lost.
             e = Editando("A", "D");
             e.AprovacaoPagamento = false;
         },
         {{"RG_Origem", true}, {"DBEdit15", true}, {"DBEdit2", true}, {"DBEdit7", true}}},
        {"somente consulta sem alteração de aprovados",
         [](EntradaBloqueios& e) {
             // Viewing takes two changes together: edit mode off and the row state no longer
             // Editando. The next two cases start from the same input and add one permission each.
             e = Editando("A", "D");
             e.ModoEdicao = false;
             e.Estado = EstadoLinha::Navegando;
         },
         {{"b_parcela", false},
          {"B_Novo", false},
          {"DBEdit4", false},
          {"DBEdit1", false},
          {"DBEdit7", false},
          {"B_AdicionaCusto", false},
          {"DBEdit13", false}}},
        {"somente consulta com ALTERAR_DISTRIBUICAO",
         [](EntradaBloqueios& e) {
             e = Editando("A", "D");
             e.ModoEdicao = false;
             e.Estado = EstadoLinha::Navegando;
             // This permission opens only the cost buttons; b_parcela stays locked as in the plain
             // viewing case.
             e.AlterarDistribuicao = true;
         },
         {{"B_AdicionaCusto", true}, {"B_ExcluiCusto", true}, {"b_parcela", false}}},
        {"somente consulta com ALTERA_TITULO_PAGAR",
         [](EntradaBloqueios& e) {
             e = Editando("A", "D");
             e.ModoEdicao = false;
             e.Estado = EstadoLinha::Navegando;
             // This one unlocks fields such as DBEdit7 and DBEdit1 in viewing, but DBEdit4 stays
             // locked.
             e.AlteraTituloPagar = true;
         },
         {{"DBEdit7", true}, {"DBEdit15", true}, {"DBEdit1", true}, {"DBEdit4", false}}},
        {"folha de pagamento",
         [](EntradaBloqueios& e) { e = Editando("N", "L"); },
         {{"edmObservacaoPagEletronico", true},
          {"edmObservacao", false},
          {"DBEdit1", false},
          {"DBEdit7", false},
          {"RG_Origem", false},
          {"DBEdit13", false},
          {"DBComboBox1", false}}},
        {"título com pagamentos não troca a moeda",
         [](EntradaBloqueios& e) {
             e = Editando("N", "D");
             // DBEdit4 is free in the first case of the table, an approved title under edition, so
             // payments lock it here together with B_Moeda.
             e.TemPagamentos = true;
         },
         {{"DBEdit4", false}, {"B_Moeda", false}}},
        {"replicação: empresa de título gravado travada",
         [](EntradaBloqueios& e) {
             // With replication on, the company depends on the row state: locked on this stored
             // title, free on the inserted one of the next case.
             e = Editando("N", "D");
             e.Replicacao = true;
         },
         {{"DBEdit20", false}, {"b_Empresa", false}}},
        {"replicação: empresa de título novo liberada",
         [](EntradaBloqueios& e) {
             // An inserted row is built from the default input and not from Editando, so edit
             // mode, workflow and situation keep their defaults.
             e.Estado = EstadoLinha::Inserindo;
             e.Origem = "D";
             e.Replicacao = true;
         },
         {{"DBEdit20", true}, {"b_Empresa", true}}},
        {"adiantamento novo",
         [](EntradaBloqueios& e) {
             // The supplier, instalment and origin controls are locked although the row is new;
             // DBEdit7 stays free.
             e.Estado = EstadoLinha::Inserindo;
             e.Origem = "A";
         },
         {{"RG_Origem", false},
          {"DBEdit2", false},
          {"b_Fornecedor", false},
          {"b_parcela", false},
          {"DBEdit7", true},
          {"TS_NotaEntrada", true}}},
        {"nota de entrada",
         [](EntradaBloqueios& e) { e = Editando("N", "M"); },
         {{"DBEdit20", false}, {"DBEdit2", false}, {"b_Fornecedor", false}}},
        {"tributação de entrada",
         [](EntradaBloqueios& e) {
             // The same title under edition with one more flag. The locks are not uniform within a
             // tab: costs may be altered but not added.
             e = Editando("N", "D");
             e.Tributacao = true;
         },
         {{"DBEdit1", false},
          {"DBEdit7", false},
          {"B_ModificaCusto", true},
          {"B_AdicionaCusto", false},
          {"B_ExcluiModalidade", true},
          {"edmObservacao", true},
          {"b_parcela", false}}},
        {"janela de emissão",
         [](EntradaBloqueios& e) {
             // This case and the next differ only in HabilitarDataEmissao, so the change in
             // DBDateEdit1 comes from that flag.
             e.Estado = EstadoLinha::Inserindo;
             e.Origem = "D";
             e.HabilitarDataEmissao = true;
         },
         {{"DBDateEdit1", true}}},
        {"sem janela de emissão",
         [](EntradaBloqueios& e) {
             e.Estado = EstadoLinha::Inserindo;
             e.Origem = "D";
         },
         {{"DBDateEdit1", false}}},
        {"conversão: grupo de origens travado",
         [](EntradaBloqueios& e) { e = Editando("N", "O"); },
         {{"RG_Origem", false}}},
        // From the list screen a stand-alone title keeps only "Outras Despesas", also with the
        // group holding "Acadêmico" (the positions are the same); hidden, the list changes nothing.
        {"avulso pela lista, outras despesas",
         [](EntradaBloqueios& e) {
             // Positions 3 and 7 stay on, while the same title with the list hidden, two cases
             // below, also has 0, 1 and 4.
             e = Editando("N", "D");
             e.ListaVisivel = true;
         },
         {},
         {false, false, false, true, false, false, false, true},
         true},
        {"avulso pela lista, previsão nova, acadêmico",
         [](EntradaBloqueios& e) {
             // A new forecast keeps position 3 alone; position 7, free for the edited title above,
             // is off here.
             e.Estado = EstadoLinha::Inserindo;
             e.Origem = "P";
             e.UtilizaAcademico = true;
             e.ListaVisivel = true;
         },
         {},
         {false, false, false, true, false, false, false, false},
         true},
        {"lista oculta, outras despesas",
         [](EntradaBloqueios& e) { e = Editando("N", "D"); },
         {},
         {true, true, false, true, true, false, false, true},
         true},
        {"pela lista, nota de entrada: não é avulso",
         [](EntradaBloqueios& e) {
             // Origin M with the list visible gives the same positions as origin D with it hidden:
             // 0, 1, 3, 4 and 7.
             e = Editando("N", "M");
             e.ListaVisivel = true;
         },
         {},
         {true, true, false, true, true, false, false, true},
         true},
    };
    for (const Caso& c : casos) {
        // A fresh input for each case, so no flag carries over from the one before.
        EntradaBloqueios e;
        c.entrada(e);
        // The rules start from controls that are all released, so a control found disabled was
        // locked by them.
        const Controles r = AplicaBloqueios(e, ControlesLiberados());
        for (const Espera& x : c.esperado)
            EXPECT_EQ(r.at(x.controle).Enabled, x.habilitado) << c.nome << ": " << x.controle;
        if (c.origensConferidas) {
            EXPECT_EQ(r.Origens, c.origens) << c.nome;
        }
    }
}

TEST(TituloPagarBloqueios, PosicoesDasOrigensPeloAcademico)
{
    EntradaBloqueios e = Editando("N", "D");
    // The approval workflow is turned off so that the situation takes no part and only the
    // position of each origin is compared.
    e.AprovacaoPagamento = false;
    const Controles sem = AplicaBloqueios(e, ControlesLiberados());
    EXPECT_FALSE(sem.Origens[5]); // Conversão
    EXPECT_FALSE(sem.Origens[6]); // Folha Pagamento while editing
    EXPECT_TRUE(sem.Origens[4]);
    // The same input with this one flag changed. Acadêmico takes position 5 and moves the origins
    // after it up by one, so Conversão goes from 5 to 6 and Folha Pagamento from 6 to 7.
    e.UtilizaAcademico = true;
    const Controles com = AplicaBloqueios(e, ControlesLiberados());
    EXPECT_TRUE(com.Origens[5]); // Acadêmico
    EXPECT_FALSE(com.Origens[6]);
    EXPECT_FALSE(com.Origens[7]);
    EXPECT_EQ(PosicaoOrigem('O', true), 6);
    // An origin with no button in the group has no position, and the result is -1.
    EXPECT_EQ(PosicaoOrigem('C', false), -1);
    EXPECT_FALSE(sem.Origens[2]); // Adiantamento only on the detail's flag
}

// AlterarDistribuicao is left unset at first, and the previous value decides. Once it is set, even
// to false, it wins over the previous value, which is still true in the second half.
TEST(TituloPagarBloqueios, SemLinhaDeFuncionarioOsBotoesDeCustoFicamComoEstavam)
{
    EntradaBloqueios e = Editando("A", "D");
    e.ModoEdicao = false;
    e.Estado = EstadoLinha::Navegando;
    e.AlteraDistribuicaoAnterior = true; // the flag keeps its last value
    // The resulting flag is returned with the controls, so it can be handed in again as the
    // previous value.
    const Controles r = AplicaBloqueios(e, ControlesLiberados());
    EXPECT_TRUE(r.AlteraDistribuicao);
    EXPECT_TRUE(r.at("B_AdicionaCusto").Enabled);
    // Setting false differs from leaving the field alone: the same input now locks the cost button
    // that was free a moment ago.
    e.AlterarDistribuicao = false;
    const Controles s = AplicaBloqueios(e, ControlesLiberados());
    EXPECT_FALSE(s.AlteraDistribuicao);
    EXPECT_FALSE(s.at("B_AdicionaCusto").Enabled);
}

} // namespace
} // namespace zepta::payables

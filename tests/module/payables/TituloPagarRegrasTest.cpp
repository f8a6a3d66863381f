// The payable title's rules as tables: criteria blocks, species preference, the before-post
// refusals in their order, the emission, due-date and minimum-term windows and the delete guard.
#include "module/payables/titles/TituloPagarRegras.h"

#include "platform/sys/DateTime.h"

#include <gtest/gtest.h>

namespace zepta::payables {
namespace {

using platform::sys::encodeDate;
using platform::ui::MsgDlgType;
using Blocos = std::vector<std::string>;

// The rows cover all eight combinations of the three indicators with the key left unset. EXPECT_EQ
// compares whole vectors, so the order of the blocks counts as well as their presence. CRITERIO-U2
// is in every row, and it stands alone when the indicators are all "S" or all "N".
TEST(TituloPagarRegras, BlocosDeSituacaoPelosTresIndicadores)
{
    struct Caso {
        const char *aberto, *liquidado, *vencido;
        Blocos esperado;
    };
    const Caso casos[] = {
        {"S", "N", "N", {"CRITERIO-U2", "CRITERIO-A", "CRITERIO-B"}},
        {"S", "S", "N", {"CRITERIO-U2", "CRITERIO-F"}},
        {"S", "N", "S", {"CRITERIO-U2", "CRITERIO-A"}},
        {"N", "S", "N", {"CRITERIO-U2", "CRITERIO-D"}},
        {"N", "S", "S", {"CRITERIO-U2", "CRITERIO-C"}},
        {"N", "N", "S", {"CRITERIO-U2", "CRITERIO-A", "CRITERIO-C"}},
        {"S", "S", "S", {"CRITERIO-U2"}},
        {"N", "N", "N", {"CRITERIO-U2"}},
    };
    for (const Caso& c : casos) {
        // A fresh entry for each row keeps one combination from leaking into the next.
        EntradaAntesAbrir e;
        e.Aberto = c.aberto;
        e.Liquidado = c.liquidado;
        e.Vencido = c.vencido;
        EXPECT_EQ(BlocosAtivos(e), c.esperado) << c.aberto << c.liquidado << c.vencido;
    }
}

// With a key set, the indicators stop choosing blocks: "S", "N", "N" gives CRITERIO-A and
// CRITERIO-B in the table above, but neither appears here. The user, company and return blocks
// stay and keep their order ahead of CRITERIO-01.
TEST(TituloPagarRegras, ChaveLigaSoOBloco01ComOsDoUsuarioEDaEmpresa)
{
    EntradaAntesAbrir e;
    e.Chave = 1;
    e.Aberto = "S";
    e.Liquidado = "N";
    e.Vencido = "N";
    e.RestringeUsuario = true;
    e.Empresa = 2;
    e.RetornoPagfor = 1;
    EXPECT_EQ(BlocosAtivos(e), (Blocos {"CRITERIO-U", "CRITERIO-U2", "CRITERIO-E", "CRITERIO-R", "CRITERIO-01"}));
    // The search block is the last one added, so back() is enough to see it: field 9 becomes
    // CRITERIO-09.
    e.CampoPesquisa = 9;
    EXPECT_EQ(BlocosAtivos(e).back(), "CRITERIO-09");
    e.CampoPesquisa = 14; // outside the field list: no search block
    EXPECT_EQ(BlocosAtivos(e).back(), "CRITERIO-01");
    // This pins the size of the full block list, so adding or removing a block means changing the
    // number here too.
    EXPECT_EQ(BlocosCriterio().size(), 23u);
}

// The operator fixes both the SQL text and where the wildcards go. For "12", Contendo gives
// "%12%", Iniciado "12%" and Finalizado "%12", while a comparison such as Maior leaves the value
// bare.
TEST(TituloPagarRegras, OperadoresDaPesquisaVemDaListaFixa)
{
    EXPECT_EQ(TextoOperador(OperadorPesquisa::Contendo), "LIKE");
    EXPECT_EQ(TextoOperador(OperadorPesquisa::Diferente), "<>");
    EXPECT_EQ(TextoOperador(OperadorPesquisa::Igual), "=");
    EXPECT_EQ(ValorPesquisa(OperadorPesquisa::Contendo, "12"), "%12%");
    EXPECT_EQ(ValorPesquisa(OperadorPesquisa::Iniciado, "12"), "12%");
    EXPECT_EQ(ValorPesquisa(OperadorPesquisa::Finalizado, "12"), "%12");
    EXPECT_EQ(ValorPesquisa(OperadorPesquisa::Maior, "12"), "12");
}

TEST(TituloPagarRegras, EspeciePreferidaDupDepoisTitDepoisAMenorChave)
{
    struct Caso {
        std::vector<EspecieLigada> ligadas;
        std::optional<std::int64_t> chave;
    };
    // The linked species are deliberately out of key order. DUP wins with key 9 although it is the
    // highest and comes last; without it TIT wins with 5; with neither, the smallest key wins, 3
    // over 7. An empty list gives no species.
    const Caso casos[] = {
        {{{7, "XYZ", ""}, {5, "TIT", ""}, {9, "DUP", ""}}, 9},
        {{{7, "XYZ", ""}, {5, "TIT", ""}}, 5},
        {{{7, "XYZ", ""}, {3, "BOL", ""}}, 3},
        {{}, std::nullopt},
    };
    for (const Caso& c : casos) {
        auto s = EspeciePreferida(c.ligadas);
        // This has to be an ASSERT: if the two sides disagreed, the code below could dereference
        // an empty optional.
        ASSERT_EQ(s.has_value(), c.chave.has_value());
        if (s) {
            EXPECT_EQ(s->Chave, *c.chave);
        }
    }
}

// With today at 10/01/2025 and 3 days allowed, 07/01 through 10/01 pass, and the days on either
// side, 06/01 and 11/01, are refused.
TEST(TituloPagarRegras, JanelaDeEmissaoNasBordas)
{
    const auto hoje = encodeDate(2025, 1, 10) + 0.6; // with a time of day
    EXPECT_FALSE(RecusaDataEmissao(encodeDate(2025, 1, 7), hoje, 3));
    // 0.9 of a day is 21:36, later than the 14:24 in hoje, and it still passes: the window
    // compares calendar days, not times.
    EXPECT_FALSE(RecusaDataEmissao(encodeDate(2025, 1, 10) + 0.9, hoje, 3));
    auto r = RecusaDataEmissao(encodeDate(2025, 1, 6), hoje, 3);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Mensagem, "Data de Emissão não permitida!\r Informe uma data entre 07/01/2025 e 10/01/2025");
    EXPECT_TRUE(r->Caixa);
    EXPECT_EQ(r->Tipo, MsgDlgType::Warning);
    EXPECT_TRUE(RecusaDataEmissao(encodeDate(2025, 1, 11), hoje, 3));

    // The field is enabled when three conditions hold together: the flag is on, the origin is "D"
    // and the number of days is not zero. Each of the next lines breaks one of them.
    EXPECT_TRUE(HabilitarDataEmissao(true, "D", 3));
    EXPECT_FALSE(HabilitarDataEmissao(true, "D", 0));
    EXPECT_FALSE(HabilitarDataEmissao(true, "A", 3));
    EXPECT_FALSE(HabilitarDataEmissao(false, "D", 3));
}

TEST(TituloPagarRegras, JanelaDeVencimentoEPrazoMinimo)
{
    const auto emissao = encodeDate(2025, 3, 1);
    // 01/03 plus 30 days is 31/03, which is still accepted; 01/04 is day 31 and is refused.
    EXPECT_FALSE(RecusaVencimentoFuturo(emissao, encodeDate(2025, 3, 31), 30));
    auto r = RecusaVencimentoFuturo(emissao, encodeDate(2025, 4, 1), 30);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Mensagem, "Data vencimento maior que 30 dias!");
    // A limit of 0 switches the check off, so even a due date more than a year away passes.
    EXPECT_FALSE(RecusaVencimentoFuturo(emissao, encodeDate(2026, 4, 1), 0));

    // The first argument is the minimum and the second the actual term: 3 days against 5 is
    // refused, while a term equal to the minimum passes.
    auto p = RecusaPrazoMinimo(5, 3, false);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Mensagem, "O prazo de vencimento deve ser maior que 5 dias!");
    EXPECT_EQ(p->Foco, "DBDateEdit2");
    EXPECT_FALSE(RecusaPrazoMinimo(5, 5, false));
    EXPECT_FALSE(RecusaPrazoMinimo(5, 3, true)); // destination of a conversion
    EXPECT_FALSE(RecusaPrazoMinimo(0, 0, false));
}

// A row that passes every check.
EntradaAntesGravar Valida()
{
    // The table below changes this row one case at a time, so its values matter there: the due
    // date is 9 days after the emission, and today is the emission date itself. A new check in
    // VerificaAntesGravar needs its passing value here, or the cases expecting no refusal will
    // fail.
    EntradaAntesGravar e;
    e.Inserindo = true;
    e.RazaoSocialFornecedor = "João da Silva Pecuária";
    e.EspecieExiste = e.EspecieDoUsuario = true;
    e.Origem = "A";
    e.SituacaoFornecedor = "A";
    e.Emissao = encodeDate(2025, 3, 1);
    e.Vencimento = encodeDate(2025, 3, 10);
    e.EmissaoVazia = e.VencimentoVazio = false;
    e.Hoje = encodeDate(2025, 3, 1);
    return e;
}

TEST(TituloPagarRegras, CadaRecusaAntesDeGravarComSuaMensagem)
{
    struct Caso {
        const char* nome;
        // A plain function pointer takes lambdas without captures, so a case can change nothing
        // but the entry it is given.
        void (*muda)(EntradaAntesGravar&);
        const char* mensagem; // nullptr: stored
        // Cases that leave this out expect the refusal to carry an empty focus.
        const char* foco = "";
    };
    const Caso casos[] = {
        {"válida", [](EntradaAntesGravar&) {}, nullptr},
        {"sem fornecedor", [](EntradaAntesGravar& e) { e.RazaoSocialFornecedor.clear(); },
         "Fornecedor inexistente ou inativo!"},
        {"espécie desconhecida",
         [](EntradaAntesGravar& e) {
             // Two faults at once pin the order: the inactive supplier has its own message, but
             // the species is refused first.
             e.EspecieExiste = false;
             e.SituacaoFornecedor = "I";
         },
         "Espécie de título não permitida para o usuário! Por favor, verifique!", "DBEdit15"},
        {"matrícula de outra empresa",
         [](EntradaAntesGravar& e) {
             e.Origem = "C";
             e.MatriculaDaEmpresa = false;
         },
         "A matrícula informada não pertence a mesma empresa do título!"},
        {"vencimento longe com custos",
         [](EntradaAntesGravar& e) {
             // The 9 days to the due date exceed the limit of 5. The next case has the same dates
             // and limit without costs and is stored, so the limit applies here only to titles
             // with costs.
             e.TemCustos = true;
             e.DiasVencimentoFuturo = 5;
         },
         "Data vencimento maior que 5 dias!"},
        {"vencimento longe sem custos", [](EntradaAntesGravar& e) { e.DiasVencimentoFuturo = 5; }, nullptr},
        {"fornecedor inativo", [](EntradaAntesGravar& e) { e.SituacaoFornecedor = "I"; },
         "ATENÇÃO: Este fornecedor está inativo !"},
        {"entidade inativa",
         [](EntradaAntesGravar& e) {
             e.TemEntidade = true;
             e.EntidadeAtiva = false;
         },
         "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! "},
        {"contrato ausente", [](EntradaAntesGravar& e) { e.Origem = "T"; }, "É necessário informar o contrato !"},
        {"contrato de outro",
         [](EntradaAntesGravar& e) {
             // A contract number gets past the missing-contract refusal, but the contract must
             // also belong to the supplier.
             e.Origem = "T";
             e.IdContrato = 4;
         },
         "Este contrato não pertence a este fornecedor !"},
        {"contrato de câmbio",
         [](EntradaAntesGravar& e) {
             // No contract number is given, yet the row passes: the exchange flag lifts the
             // requirement that origin "T" otherwise brings.
             e.Origem = "T";
             e.ContratoCambio = true;
         },
         nullptr},
        {"empresa",
         [](EntradaAntesGravar& e) {
             // Both permissions are missing, and the company message is expected because the
             // company is checked before the collection place.
             e.EmpresaPermitida = false;
             e.LocalPermitido = false;
         },
         "Empresa não permitida para este usuário! "},
        {"local", [](EntradaAntesGravar& e) { e.LocalPermitido = false; },
         "Local de Cobrança não permitido para este usuário! "},
        {"desconto sem data", [](EntradaAntesGravar& e) { e.Desconto = 10; },
         "Foi informado Desconto para este Título mas não foi informado a Data Limite do Desconto. Por favor, "
         "verifique!",
         "DBDateEdit4"},
        {"desconto com data",
         [](EntradaAntesGravar& e) {
             e.Desconto = 10;
             e.DataDescontoVazia = false;
         },
         nullptr},
        {"espécie de outro usuário", [](EntradaAntesGravar& e) { e.EspecieDoUsuario = false; },
         "Espécie de título não permitida para o usuário! Por favor, verifique!", "DBEdit15"},
        {"emissão fora da janela",
         [](EntradaAntesGravar& e) {
             // Today is 01/03/2025, so a 3-day window opens on 26/02; going back 4 days gives
             // 25/02, one day too early.
             e.JanelaEmissao = true;
             e.DiasEmissao = 3;
             e.Emissao = e.Hoje - 4;
         },
         "Data de Emissão não permitida!\r Informe uma data entre 26/02/2025 e 01/03/2025", "DBDateEdit1"},
        {"favorecido de aprovado",
         [](EntradaAntesGravar& e) {
             // The favoured party is guarded on an existing title, so the row stops being an
             // insertion. A stored "A" refuses the change, while "V" in the next case lets it
             // through.
             e.Inserindo = false;
             e.FavorecidoAlterado = true;
             e.SituacaoArmazenada = "A";
         },
         "Atenção! O Favorecido não pode ser alterado com o Título Aprovado, caso necessário desfaça o processo de "
         "aprovação!"},
        {"favorecido de vistado",
         [](EntradaAntesGravar& e) {
             e.Inserindo = false;
             e.FavorecidoAlterado = true;
             e.SituacaoArmazenada = "V";
         },
         nullptr},
    };
    for (const Caso& c : casos) {
        EntradaAntesGravar e = Valida();
        c.muda(e);
        auto r = VerificaAntesGravar(e);
        if (c.mensagem == nullptr) {
            // The message operand is evaluated only if the expectation fails, which is when r
            // holds a refusal, so the dereference cannot meet an empty optional.
            EXPECT_FALSE(r) << c.nome << ": " << r->Mensagem;
            continue;
        }
        ASSERT_TRUE(r) << c.nome;
        EXPECT_EQ(r->Mensagem, c.mensagem) << c.nome;
        EXPECT_EQ(r->Foco, c.foco) << c.nome;
    }
}

// The rows fix the precedence: origin first, then approved, seen and rejected. {"O", true, 1, 0,
// 0} gets the origin message despite its approval, and {"D", true, 1, 1, 1} gets the approved one.
// With the flag false the same counts no longer block the delete.
TEST(TituloPagarRegras, GuardaDeExclusao)
{
    struct Caso {
        // The cases fill this by position, so reordering the fields of EntradaAntesExcluir would
        // change their meaning without a compile error where the types still fit.
        EntradaAntesExcluir e;
        const char* mensagem;
    };
    const Caso casos[] = {
        {{"A", false, 0, 0, 0},
         "Atenção! Só é permitido excluir Títulos de Origem Notas de Entrada, Contratos, "
         "Adiantamentos e Conversão por suas respectivas Telas!"},
        {{"O", true, 1, 0, 0},
         "Atenção! Só é permitido excluir Títulos de Origem Notas de Entrada, Contratos, "
         "Adiantamentos e Conversão por suas respectivas Telas!"},
        {{"D", true, 1, 1, 1}, "Atenção! Não é permitido excluir um título já aprovado!"},
        {{"D", true, 0, 2, 1}, "Atenção! Não é permitido excluir um título já vistado!"},
        {{"P", true, 0, 0, 1}, "Atenção! Não é permitido excluir um título reprovado!"},
        {{"D", false, 1, 1, 1}, nullptr},
        {{"D", true, 0, 0, 0}, nullptr},
        // The hidden list (never shown) deletes any origin; the approvals still guard.
        {{"A", false, 0, 0, 0, "O"}, nullptr},
        {{"M", true, 1, 0, 0, "O"}, "Atenção! Não é permitido excluir um título já aprovado!"},
    };
    for (const Caso& c : casos) {
        auto r = VerificaAntesExcluir(c.e);
        if (!c.mensagem) {
            EXPECT_FALSE(r) << c.e.Origem;
            continue;
        }
        ASSERT_TRUE(r) << c.e.Origem;
        EXPECT_EQ(r->Mensagem, c.mensagem);
    }
    EXPECT_EQ(TextoSituacao("R"), "Não Aprovado");
}

// Punctuation already present is not doubled, an empty person type with 14 digits gets the same
// mask as "J", and an empty document stays empty.
TEST(TituloPagarRegras, DocumentoDoCredorPeloTipoDePessoa)
{
    const struct {
        const char *tipo, *documento, *mostrado;
    } casos[] = {
        {"F", "12345678909", "123.456.789-09"},
        {"J", "11222333000181", "11.222.333/0001-81"},
        {"F", "123.456.789-09", "123.456.789-09"},
        {"", "11222333000181", "11.222.333/0001-81"},
        {"J", "", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DocumentoFormatado(c.tipo, c.documento), c.mostrado) << c.tipo << " " << c.documento;
}

} // namespace
} // namespace zepta::payables

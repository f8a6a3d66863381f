/*
 * Keeps the payment-modality rows of one payables title: reads and writes them, fills new ones,
 * checks each before it posts and works out how much of the title is still uncovered. Reabre binds
 * the title's key and opens the rows; the after-open step then computes Restante and may save the
 * title itself. Adding, changing and deleting go through one shared screen and end in Reabre. A
 * post gathers the row into an EntradaModalidade, runs the rules on it and writes their results
 * back before any refusal. Q_Total_Modalidade is shared, so AbreTotal must run before its sums are
 * read.
 */
#include "module/payables/modality/U_TituloPagarModalidade.h"

#include "module/common/U_Consulta.h"
#include "module/common/U_DominioCampo.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_Recusa.h"
#include "module/payables/modality/ModalidadePaginas.h"
#include "module/payables/modality/ModalidadePaginasFormas.h"
#include "module/payables/modality/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/db/dataset/Field.h"
#include "platform/sys/DateTime.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Text.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <set>

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

namespace {

// Builds the row query from ColunasModalidade, so each stored column comes back under its own name
// even where an expression wraps it. The joined sums have no GROUP BY and so give exactly one
// record, which ON 1 = 1 repeats on each row of the title; a reader needs only the first row. The
// typed line is cut into four blocks of 12: characters 1-12, 13-24, 25-36 and 37-48.
std::string selecaoModalidade()
{
    std::string colunas;
    for (const std::string& c : ColunasModalidade()) {
        std::string expr = "M." + c;
        // The payee's account as the row stores it, an empty one too: no default stands in for
        // it here (a new row, and a row whose form of payment comes to pay into an account, take
        // the default on the screen and store it). Agency and account come back as text.
        if (c == "CODIGO_AGENCIA_FORNECEDOR" || c == "CONTA_CORRENTE_FORNECEDOR")
            expr = "TO_CHAR(M." + c + ") " + c;
        if (c == "TIPO_PESSOA_FAVORECIDO")
            expr = "NVL(M.TIPO_PESSOA_FAVORECIDO, F.TIPO_PESSOA) TIPO_PESSOA_FAVORECIDO";
        // The supplier's PIX key stands in only on a PIX transfer ("45").
        if (c == "TIPO_CHAVE" || c == "CHAVE_PIX")
            expr =
                "CASE WHEN M.MODALIDADE_PAGAMENTO = '45' THEN NVL(M." + c + ", F." + c + ") ELSE M." + c + " END " + c;
        // Commas go in front of each column but the first, so the list ends without one and the
        // fixed columns that follow must bring their own.
        colunas += (colunas.empty() ? "  " : ",\n  ") + expr;
    }
    return "SELECT /*PRG #4044*/\n" + colunas +
        ",\n"
        "  BC.NOME BANCO_CREDITO, BM.NOME BANCO_MODALIDADE, BM.LEIAUTE_PAGFOR,\n"
        "  PI.CODIGO CODIGO_PARAMETRO_PAG_INSS, SUBSTR(PI.DESCRICAO, 1, 250) DESCRICAO_PARAMETRO_PAG_INSS,\n"
        "  NVL(TT.LANCADO, 0) VALOR_TOTAL_LANCADO, NVL(TT.LIQUIDADO, 0) VALOR_TOTAL_LIQUIDADO,\n"
        "  NVL(TT.REJEITADO, 0) VALOR_TOTAL_REJEITADO,\n"
        "  SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 1, 12) LINHA_DIGITAVEL_BLOCO1,\n"
        "  SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 13, 12) LINHA_DIGITAVEL_BLOCO2,\n"
        "  SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 25, 12) LINHA_DIGITAVEL_BLOCO3,\n"
        "  SUBSTR(M.LINHA_DIGITAVEL_BOLETO, 37, 12) LINHA_DIGITAVEL_BLOCO4\n"
        "FROM ZEPTA_FIN.TITULO_PAGAR_MODALIDADE M\n"
        "  JOIN ZEPTA_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = M.SEQUENCIAL_TITULO_PAGAR\n"
        // An outer join: a title of a client has rows too, shown without a supplier's defaults.
        "  LEFT JOIN ZEPTA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR\n"
        "  LEFT JOIN ZEPTA_FIN.BANCO BM ON BM.CODIGO_BANCO = M.CODIGO_BANCO_MODALIDADE\n"
        "  LEFT JOIN ZEPTA_FIN.BANCO BC ON BC.CODIGO_BANCO = M.CODIGO_BANCO_FORNECEDOR\n"
        "  LEFT JOIN ZEPTA_RH.PARAMETRO_PAGAMENTO_INSS PI ON PI.ID_PARAMETRO_PAGAMENTO_INSS = "
        "M.ID_PARAMETRO_PAGAMENTO_INSS\n"
        "  LEFT JOIN (SELECT SUM(M2.VALOR) LANCADO,\n"
        "         SUM(CASE WHEN EXISTS (SELECT 1 FROM ZEPTA_FIN.ITEM_PAGAMENTO_ELETRONICO I\n"
        "                  WHERE I.ID_TITULO_PAGAR_MODALIDADE = M2.ID_TITULO_PAGAR_MODALIDADE AND I.RETORNO = 'O')\n"
        "             THEN M2.VALOR ELSE 0 END) LIQUIDADO,\n"
        "         SUM(CASE WHEN EXISTS (SELECT 1 FROM ZEPTA_FIN.ITEM_PAGAMENTO_ELETRONICO I\n"
        "                  WHERE I.ID_TITULO_PAGAR_MODALIDADE = M2.ID_TITULO_PAGAR_MODALIDADE AND I.RETORNO = 'R')\n"
        "             THEN M2.VALOR ELSE 0 END) REJEITADO\n"
        "       FROM ZEPTA_FIN.TITULO_PAGAR_MODALIDADE M2\n"
        "      WHERE M2.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR) TT ON 1 = 1\n"
        "WHERE M.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR\n"
        "ORDER BY M.ID_TITULO_PAGAR_MODALIDADE";
}

// Sums the title's rows without the rejected ones, and separately those that already have a
// payment. Rows of 100, 60 (rejected) and 40 (paid) give VALOR_TOTAL 200 - 60 = 140 and
// VALOR_MODALIDADE_BAIXADA 40. EXISTS counts a row once however many items or payments it has, and
// a title without rows gives 0 for both.
const char* const kTotalModalidade =
    "SELECT /*PRG #4044*/\n"
    "  NVL(SUM(M.VALOR), 0) - NVL(SUM(CASE WHEN EXISTS (SELECT 1 FROM ZEPTA_FIN.ITEM_PAGAMENTO_ELETRONICO I\n"
    "        WHERE I.ID_TITULO_PAGAR_MODALIDADE = M.ID_TITULO_PAGAR_MODALIDADE AND I.RETORNO = 'R')\n"
    "      THEN M.VALOR ELSE 0 END), 0) VALOR_TOTAL,\n"
    "  NVL(SUM(CASE WHEN EXISTS (SELECT 1 FROM ZEPTA_FIN.PAGAMENTO_TITULO P\n"
    "        WHERE P.ID_TITULO_PAGAR_MODALIDADE = M.ID_TITULO_PAGAR_MODALIDADE)\n"
    "      THEN M.VALOR ELSE 0 END), 0) VALOR_MODALIDADE_BAIXADA\n"
    "FROM ZEPTA_FIN.TITULO_PAGAR_MODALIDADE M\n"
    "WHERE M.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR";

// Null counts as zero, so the sums and differences below need no null checks of their own.
double numero(const db::Field& f) { return f.IsNull() ? 0.0 : f.AsFloat(); }

// An empty field gives no value instead of 0, so a missing bank is not taken for a bank coded 0.
// Any fraction is cut off.
std::optional<int> inteiro(const db::Field& f)
{
    if (CampoVazio(f))
        return std::nullopt;
    return static_cast<int>(f.AsFloat());
}

std::string texto(db::DataSet& d, const char* campo) { return d.FieldByName(campo).AsString(); }

// A form of payment leaves on the row only the PIX data it uses: the key and its type on a PIX
// transfer ("45"), the QR code on a PIX QR code ("47"), neither on any other form. The PIX forms
// of Bradesco ("CNAB 240") and Itaú store the account type in two digits ("01", "02"); any other
// form of those banks takes it back in the one digit its pages choose from.
void formaDePagamentoMudou(db::Field& forma, const std::string& leiaute)
{
    db::DataSet& d = forma.GetDataSet();
    const std::string codigo = sys::trim(forma.AsString());
    // Fields that are already null are left alone, so a change of form writes only where there is
    // something to remove.
    auto limpa = [&d](const char* c) {
        if (!d.FieldByName(c).IsNull())
            d.FieldByName(c).Clear();
    };
    if (codigo != "45") {
        limpa("TIPO_CHAVE");
        limpa("CHAVE_PIX");
    }
    if (codigo != "47")
        limpa("PIX_QRCODE");
    const std::optional<int> banco = inteiro(d.FieldByName("CODIGO_BANCO_MODALIDADE"));
    // An empty bank compares unequal to both codes, so a row without a bank never counts as one
    // with two-digit account types.
    const bool pixDeDoisDigitos = banco == 341 || (banco == 237 && leiaute == kLeiauteCnab240);
    db::Field& tipo = d.FieldByName("TIPO_CONTA");
    const std::string conta = sys::trim(tipo.AsString());
    // Only the exact values "01" and "02" are cut, to "1" and "2"; a type already in one digit, or
    // an empty one, stays as it is.
    if (codigo != "45" && codigo != "47" && pixDeDoisDigitos && (conta == "01" || conta == "02"))
        tipo.SetAsString(conta.substr(1));
}

// The payee bank's name beside its code, whatever page or step set the code.
void bancoDoFavorecidoMudou(db::Field& banco)
{
    db::Field& nome = banco.GetDataSet().FieldByName("BANCO_CREDITO");
    db::Variant achado;
    // A null code skips the lookup and leaves the result null, which clears the name below. The
    // previous bank's name therefore does not stay beside an emptied code.
    if (!banco.IsNull())
        achado = BuscaCampo("ZEPTA_FIN.BANCO", "NOME", "CODIGO_BANCO", banco.Value());
    if (achado.isNull())
        nome.Clear();
    else
        nome.SetValue(achado);
}

} // namespace

// This one list feeds the select, the insert and the update, so a name added here must be a real
// column of TITULO_PAGAR_MODALIDADE and is then both read and written. Columns that are only
// shown, such as BANCO_CREDITO, belong in the select alone. The vector is built on the first call
// and lives until the program ends, so callers may keep the reference.
const std::vector<std::string>& ColunasModalidade()
{
    static const std::vector<std::string> c = {"ID_TITULO_PAGAR_MODALIDADE",
                                               "SEQUENCIAL_TITULO_PAGAR",
                                               "VALOR",
                                               "MODALIDADE_PAGAMENTO",
                                               "DESCRICAO_MODALIDADE",
                                               "CODIGO_BANCO_MODALIDADE",
                                               "RAZAO_SOCIAL_FAVORECIDO",
                                               "TIPO_PESSOA_FAVORECIDO",
                                               "CNPJ_CPF_FAVORECIDO",
                                               "CODIGO_BANCO_FORNECEDOR",
                                               "CODIGO_AGENCIA_FORNECEDOR",
                                               "DIGITO_AGENCIA_FORNECEDOR",
                                               "CONTA_CORRENTE_FORNECEDOR",
                                               "DIGITO_CONTA_FORNECEDOR",
                                               "TIPO_CONTA",
                                               "TIPO_DOCUMENTO",
                                               "CAMPO_LIVRE",
                                               "FINALIDADE_DOC",
                                               "INSTRUCAO",
                                               "CARTEIRA",
                                               "NOSSO_NUMERO",
                                               "FATOR_VENCIMENTO",
                                               "VALOR_DOCUMENTO",
                                               "DIGITO_CODIGO_BARRA",
                                               "MOEDA",
                                               "CODIGO_BANCO",
                                               "CODIGO_EMPRESA_LOCAL",
                                               "HORA_CONSULTA_SALDO",
                                               "CODIGO_COMPENSACAO",
                                               "ID_PARAMETRO_PAGAMENTO_INSS",
                                               "TIPO_CONTRIBUINTE",
                                               "ID_CONTRIBUINTE",
                                               "NOME_CONTRIBUINTE",
                                               "CODIGO_RECEITA_TRIBUTO",
                                               "NUMERO_REFERENCIA_TRIBUTO",
                                               "CODIGO_DIVIDA_ATIVA",
                                               "INSCRICAO_ESTADUAL",
                                               "NUMERO_PARCELA_NOTIFICACAO",
                                               "EXERCICIO",
                                               "VALOR_RECEITA_BRUTA_ACUMULADA",
                                               "VALOR_HONORARIO",
                                               "VALOR_OUTRAS_ENTIDADES",
                                               "RENAVAM",
                                               "NOVO_RENAVAM",
                                               "PLACA",
                                               "UNIDADE_FEDERATIVA",
                                               "CODIGO_MUNICIPIO",
                                               "PAGAMENTO_FGTS",
                                               "ID_FGTS",
                                               "NUMERO_LACRE_CONECT_SOCIAL",
                                               "DIGITO_LACRE_CONECT_SOCIAL",
                                               "CODIGO_FILIAL",
                                               "LINHA_DIGITAVEL_BOLETO",
                                               "CODIGO_BARRA_BOLETO",
                                               "ID_TIPO_CODBAR",
                                               "DATA_VENCIMENTO_BOLETO",
                                               "DATA_PAGAMENTO_BOLETO",
                                               "CODIGO_RASTREAMENTO",
                                               "RECONHECIMENTO_DIVIDA",
                                               "CODIGO_MOTIVO_ALEGACAO",
                                               "RAZAO_SOCIAL_PAGADOR",
                                               "TIPO_PESSOA_PAGADOR",
                                               "CNPJ_CPF_PAGADOR",
                                               "RAZAO_SOCIAL_SACADOR",
                                               "TIPO_PESSOA_SACADOR",
                                               "CNPJ_CPF_SACADOR",
                                               "TIPO_CHAVE",
                                               "CHAVE_PIX",
                                               "PIX_QRCODE",
                                               "INDICATIVO_FORMA_PAGAMENTO",
                                               "COMP_TIPO_SERVICO",
                                               "FINALIDADE_TED",
                                               "CODIGO_INDICE"};
    return c;
}

// Reading contexto.Dono and then moving contexto is sound because the base class is initialised
// before the members. The body prepares both queries, derives the write statements from the column
// list and hooks up the events; nothing is opened here, since the title's key is bound only in
// Reabre and AbreTotal.
TModalidadesTitulo::TModalidadesTitulo(ContextoModalidades contexto)
    : ui::Component(&contexto.Dono)
    , contexto_(std::move(contexto))
{
    SetName("Modalidades");
    PreparaConsulta(Q_Titulo_Modalidade, "Q_Titulo_Modalidade", selecaoModalidade());
    PreparaConsulta(Q_Total_Modalidade, "Q_Total_Modalidade", kTotalModalidade);
    const auto& cols = ColunasModalidade();
    std::string lista, valores, atribuicoes;
    for (const std::string& c : cols) {
        lista += (lista.empty() ? "" : ", ") + c;
        valores += (valores.empty() ? ":" : ", :") + c;
        // The key stays out of the SET list because the WHERE clause finds the row by its old
        // value. For the columns ID and VALOR alone, the insert would list both and the update
        // would set only VALOR.
        if (c != "ID_TITULO_PAGAR_MODALIDADE")
            atribuicoes += (atribuicoes.empty() ? "" : ",\n  ") + c + " = :" + c;
    }
    Upd_Titulo_Modalidade.InsertSQL().SetText("INSERT INTO ZEPTA_FIN.TITULO_PAGAR_MODALIDADE (" + lista +
                                              ")\nVALUES (" + valores + ")");
    Upd_Titulo_Modalidade.ModifySQL().SetText("UPDATE ZEPTA_FIN.TITULO_PAGAR_MODALIDADE SET\n  " + atribuicoes +
                                              "\nWHERE ID_TITULO_PAGAR_MODALIDADE = :OLD_ID_TITULO_PAGAR_MODALIDADE");
    Upd_Titulo_Modalidade.DeleteSQL().SetText(
        "DELETE FROM ZEPTA_FIN.TITULO_PAGAR_MODALIDADE WHERE ID_TITULO_PAGAR_MODALIDADE = "
        ":OLD_ID_TITULO_PAGAR_MODALIDADE");
    Q_Titulo_Modalidade.SetCachedUpdates(true);
    // The row query joins several tables and computes columns, so these three statements direct
    // every write to TITULO_PAGAR_MODALIDADE alone.
    Q_Titulo_Modalidade.SetUpdateObject(&Upd_Titulo_Modalidade);
    // The handlers capture this, so the object must stay at the same address for as long as the
    // query can fire them.
    Q_Titulo_Modalidade.AfterOpen = [this](db::DataSet& d) { Q_Titulo_ModalidadeAfterOpen(d); };
    Q_Titulo_Modalidade.AfterInsert = [this](db::DataSet& d) { Q_Titulo_ModalidadeAfterInsert(d); };
    Q_Titulo_Modalidade.BeforePost = [this](db::DataSet& d) { Q_Titulo_ModalidadeBeforePost(d); };
    // Agency and account are numbers the row's columns hold, edited as text.
    for (const char* c : {"CODIGO_AGENCIA_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR"})
        DominioDigitos(Q_Titulo_Modalidade, c);
    DS_Titulo_Modalidade.SetDataSet(&Q_Titulo_Modalidade);
}

TModalidadesTitulo::~TModalidadesTitulo() = default;

// Reads the sums afresh for the current title. They come from the table and not from the open
// dataset, so a value still being typed on the screen is not in them.
void TModalidadesTitulo::AbreTotal()
{
    Q_Total_Modalidade.Close();
    Q_Total_Modalidade.ParamByName("SEQUENCIAL_TITULO_PAGAR")
        .SetValue(Titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
    Q_Total_Modalidade.Open();
}

// Reopening is more than a refresh: it fires the after-open step, which recomputes Restante, tells
// the screen what to enable and may save the title. The close comes first so that the query runs
// again with the key of the title now current.
void TModalidadesTitulo::Reabre()
{
    Q_Titulo_Modalidade.Close();
    Q_Titulo_Modalidade.ParamByName("SEQUENCIAL_TITULO_PAGAR")
        .SetValue(Titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
    Q_Titulo_Modalidade.Open();
    AbreTotal();
}

double TModalidadesTitulo::TotalPagoSemModalidade() { return contexto_.TotalPagoSemModalidade(); }

// Works out what the title still lacks in modalities each time the rows open, and stores that on
// the title when it is still unsettled. It moves the cursor to the first row and can leave the
// title in edit mode, so callers must not count on either staying as it was.
void TModalidadesTitulo::Q_Titulo_ModalidadeAfterOpen(db::DataSet& DataSet)
{
    for (const char* c :
         {"VALOR", "VALOR_DOCUMENTO", "VALOR_RECEITA_BRUTA_ACUMULADA", "VALOR_HONORARIO", "VALOR_OUTRAS_ENTIDADES"})
        DataSet.FieldByName(c).SetDisplayFormat("##,###,##0.00");
    // LeiauteAtual, when set, overrides the layout joined to the row. The layout matters to the
    // handler only for bank 237, whose account-type digits depend on it.
    DataSet.FieldByName("MODALIDADE_PAGAMENTO").OnChange = [this](db::Field& forma) {
        formaDePagamentoMudou(
            forma, LeiauteAtual ? LeiauteAtual() : forma.GetDataSet().FieldByName("LEIAUTE_PAGFOR").AsString());
    };
    DataSet.FieldByName("CODIGO_BANCO_FORNECEDOR").OnChange = bancoDoFavorecidoMudou;
    db::Query& titulo = Titulo();
    // Asks the database for the title's value as of today; TRUNC drops the time of day. What was
    // paid without a modality is taken off below, as no row accounts for it.
    Consulta hoje("SELECT ZEPTA_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(:SEQUENCIAL, TRUNC(SYSDATE)) VALOR FROM DUAL");
    hoje.valor("SEQUENCIAL", titulo.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
    const double devido = numero(hoje.abre().FieldByName("VALOR")) - TotalPagoSemModalidade();
    const bool vazio = DataSet.IsEmpty();
    double liquido = 0;
    // An empty set has no row to read the totals from, so the net amount stays 0 and the whole
    // debt remains.
    if (!vazio) {
        DataSet.First();
        liquido =
            numero(DataSet.FieldByName("VALOR_TOTAL_LANCADO")) - numero(DataSet.FieldByName("VALOR_TOTAL_REJEITADO"));
    }
    // With 1000 owed, 700 entered and 200 of it rejected, the net is 500 and Restante is 500, so
    // adding is enabled. At 0 or below it is disabled.
    Restante = devido - liquido;
    if (HabilitaAdiciona)
        HabilitaAdiciona(Restante > 0);
    // A settled title is never written here. One with rows is written only while something is
    // owed; one without rows is written even at zero.
    if (!titulo.IsEmpty() && titulo.FieldByName("DATA_BAIXA").IsNull() && (vazio || devido > 0)) {
        // Opening the rows stores the title's portfolio value: the title is put into edit,
        // saved with it and its net value recalculated, in a transaction, and left in edit.
        const double carteira = std::max(0.0, vazio ? devido : Restante);
        if (!titulo.InEditMode())
            titulo.Edit();
        // The portfolio value is floored at 0: 1000 owed against 1200 entered gives Restante -200
        // and stores 0. It must be set before CalculaValorLiquido, and both must come before
        // GravaTitulo so that a single save carries the two values.
        titulo.FieldByName("VALOR_CARTEIRA").SetAsFloat(carteira);
        contexto_.CalculaValorLiquido();
        // The commit is reached only if GravaTitulo returns; an exception leaves this step before
        // it.
        db::OwnTransaction transacao(BaseDados());
        contexto_.GravaTitulo(titulo);
        transacao.commit();
    }
    // The payee is reported as open to change only while the title has no modality rows.
    if (HabilitaFavorecido)
        HabilitaFavorecido(vazio);
}

// Fills a new row with its key, its title and starting values, including an amount that covers
// what the other rows leave open.
void TModalidadesTitulo::Q_Titulo_ModalidadeAfterInsert(db::DataSet& DataSet)
{
    db::Query& titulo = Titulo();
    // The key is drawn from the sequence as soon as the row is inserted, so an abandoned row
    // leaves a gap in the numbers.
    DataSet.FieldByName("ID_TITULO_PAGAR_MODALIDADE")
        .SetAsFloat(ProximoSequencial("ZEPTA_FIN.SQ_TITULO_PAGAR_MODALIDADE"));
    DataSet.FieldByName("SEQUENCIAL_TITULO_PAGAR").SetValue(titulo.FieldByName("SEQUENCIAL_TITULO_PAGAR").Value());
    DataSet.FieldByName("MODALIDADE_PAGAMENTO").SetAsString("01");
    DataSet.FieldByName("DESCRICAO_MODALIDADE").SetAsString("Crédito Conta Corrente");
    for (const char* c : {"VALOR_RECEITA_BRUTA_ACUMULADA", "PAGAMENTO_FGTS", "VALOR_OUTRAS_ENTIDADES"})
        DataSet.FieldByName(c).SetAsFloat(0);
    DataSet.FieldByName("CODIGO_INDICE").SetAsInteger(1);
    AbreTotal();
    // Proposes the updated value less the rows that are neither rejected nor paid. With 1000
    // updated, VALOR_TOTAL 600 and 200 of that paid, it gives 1000 - (600 - 200) = 600. The sums
    // must have been reopened just before, or they could belong to an earlier state of the title.
    DataSet.FieldByName("VALOR").SetAsFloat(numero(titulo.FieldByName("VALOR_ATUALIZADO")) -
                                            (numero(Q_Total_Modalidade.FieldByName("VALOR_TOTAL")) -
                                             numero(Q_Total_Modalidade.FieldByName("VALOR_MODALIDADE_BAIXADA"))));
    Consulta tipo("SELECT TIPO_CONTA FROM ZEPTA_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :FORNECEDOR");
    tipo.valor("FORNECEDOR", titulo.FieldByName("CODIGO_FORNECEDOR").Value());
    db::Query& t = tipo.abre();
    // Only a supplier type of "2" is carried over; any other value, or a title whose supplier is
    // not found, gives "1".
    DataSet.FieldByName("TIPO_CONTA")
        .SetAsString(!t.IsEmpty() && sys::trim(t.FieldByName("TIPO_CONTA").AsString()) == "2" ? "2" : "1");
}

// Copies the current row, its title and the stored sums into one plain structure, so that the
// rules can decide without touching a dataset. It reopens Q_Total_Modalidade and, for an edited
// row, runs one more query.
EntradaModalidade TModalidadesTitulo::EntradaDaLinha()
{
    db::DataSet& d = Q_Titulo_Modalidade;
    db::Query& titulo = Titulo();
    EntradaModalidade e;
    e.Banco = inteiro(d.FieldByName("CODIGO_BANCO_MODALIDADE"));
    e.Forma = texto(d, "MODALIDADE_PAGAMENTO");
    e.BancoFornecedor = inteiro(d.FieldByName("CODIGO_BANCO_FORNECEDOR"));
    e.AgenciaFornecedor = texto(d, "CODIGO_AGENCIA_FORNECEDOR");
    e.ContaFornecedor = texto(d, "CONTA_CORRENTE_FORNECEDOR");
    e.RazaoSocialFavorecido = texto(d, "RAZAO_SOCIAL_FAVORECIDO");
    e.TipoPessoaFavorecido = texto(d, "TIPO_PESSOA_FAVORECIDO");
    e.CnpjCpfFavorecido = texto(d, "CNPJ_CPF_FAVORECIDO");
    e.TipoChave = texto(d, "TIPO_CHAVE");
    e.ChavePix = texto(d, "CHAVE_PIX");
    e.PixQrCode = texto(d, "PIX_QRCODE");
    e.TipoConta = texto(d, "TIPO_CONTA");
    e.FinalidadeDoc = texto(d, "FINALIDADE_DOC");
    e.CodigoBarraBoleto = texto(d, "CODIGO_BARRA_BOLETO");
    // The rules receive only whether each date is present; a null date reads as 0 and so counts as
    // absent.
    e.DataVencimentoBoleto = numero(d.FieldByName("DATA_VENCIMENTO_BOLETO")) != 0;
    e.DataPagamentoBoleto = numero(d.FieldByName("DATA_PAGAMENTO_BOLETO")) != 0;
    e.CodigoBanco = inteiro(d.FieldByName("CODIGO_BANCO"));
    e.CodigoCompensacao = texto(d, "CODIGO_COMPENSACAO");
    e.Valor = numero(d.FieldByName("VALOR"));
    e.ValorDocumento = numero(d.FieldByName("VALOR_DOCUMENTO"));
    e.Editando = d.State() == db::DataSetState::Edit;
    // Only an edited row has an earlier stored state. An inserted row skips this and keeps the
    // structure's own defaults for the old value and the two flags.
    if (e.Editando) {
        const db::Variant antigo = d.FieldByName("VALOR").OldValue();
        e.ValorAntigo = antigo.isNull() ? 0 : antigo.asNumber();
        Consulta situacao("SELECT (SELECT COUNT(*) FROM ZEPTA_FIN.ITEM_PAGAMENTO_ELETRONICO I\n"
                          "         WHERE I.ID_TITULO_PAGAR_MODALIDADE = :ID AND I.RETORNO = 'R') REJEITADA,\n"
                          "       (SELECT COUNT(*) FROM ZEPTA_FIN.PAGAMENTO_TITULO P\n"
                          "         WHERE P.ID_TITULO_PAGAR_MODALIDADE = :ID) PAGA FROM DUAL");
        // Looks up the stored row by its old key, the same one the update statement uses in its
        // WHERE clause.
        situacao.valor("ID", d.FieldByName("ID_TITULO_PAGAR_MODALIDADE").OldValue());
        db::Query& s = situacao.abre();
        e.AntigaRejeitada = numero(s.FieldByName("REJEITADA")) > 0;
        e.AntigaPaga = numero(s.FieldByName("PAGA")) > 0;
    }
    AbreTotal();
    // While editing, this sum still includes the row's own stored amount if it is neither rejected
    // nor paid. ValorAntigo, AntigaRejeitada and AntigaPaga travel with it so that the rules can
    // tell. If rows of 300 and 200 are open and the 200 is edited to 250, Outros is 500 and
    // ValorAntigo is 200.
    e.Outros = numero(Q_Total_Modalidade.FieldByName("VALOR_TOTAL")) -
        numero(Q_Total_Modalidade.FieldByName("VALOR_MODALIDADE_BAIXADA"));
    e.ValorLiquidoTitulo = numero(titulo.FieldByName("VALOR_LIQUIDO"));
    e.ValorTitulo = numero(titulo.FieldByName("VALOR"));
    e.ValorAbertoTitulo = numero(titulo.FieldByName("VALOR_ABERTO"));
    e.ValorAtualizadoTitulo = numero(titulo.FieldByName("VALOR_ATUALIZADO"));
    // The document check is on only when the setting is exactly 1; a setting with no value counts
    // as off.
    e.ValidarCnpjCpf = [] {
        const db::Variant v = ValorConfiguracao("validar_cnpj_cpf");
        return !v.isNull() && v.asNumber() == 1;
    }();
    e.LeiautePagFor = LeiauteAtual ? LeiauteAtual() : texto(d, "LEIAUTE_PAGFOR");
    return e;
}

// Runs the rules on the row before it is posted and copies their corrections onto it.
void TModalidadesTitulo::Q_Titulo_ModalidadeBeforePost(db::DataSet& DataSet)
{
    // This hook comes first because EntradaDaLinha reads the row next, so whatever the hook writes
    // there is what the rules judge.
    if (AntesDasRegras)
        AntesDasRegras(DataSet);
    const ResultadoModalidade r = RegrasAntesGravarModalidade(EntradaDaLinha());
    // Each result is optional, and an unset one leaves the field as typed. The corrections are
    // written before the refusal is raised, so they are on the row even when it is refused.
    if (r.TipoConta)
        DataSet.FieldByName("TIPO_CONTA").SetAsString(*r.TipoConta);
    if (r.DigitoAgencia)
        DataSet.FieldByName("DIGITO_AGENCIA_FORNECEDOR").SetAsString(*r.DigitoAgencia);
    if (r.DigitoConta)
        DataSet.FieldByName("DIGITO_CONTA_FORNECEDOR").SetAsString(*r.DigitoConta);
    if (r.CodigoBanco)
        DataSet.FieldByName("CODIGO_BANCO").SetAsInteger(*r.CodigoBanco);
    if (r.LimpaCodigoBarra)
        DataSet.FieldByName("CODIGO_BARRA_BOLETO").Clear();
    // The payment parameter's code and description come from a join, so they are cleared along
    // with its id; otherwise the row would go on showing a parameter it no longer points to.
    if (r.LimpaTributo)
        for (const char* c : {"NUMERO_REFERENCIA_TRIBUTO", "CODIGO_PARAMETRO_PAG_INSS", "DESCRICAO_PARAMETRO_PAG_INSS",
                              "ID_PARAMETRO_PAGAMENTO_INSS"})
            DataSet.FieldByName(c).Clear();
    // The focus a refusal names is on the modality screen, when it is made.
    RecusaSe(r.Recusa, tela_);
}

// The screen is created on first use and then reused, so its state carries over from one call to
// the next. Until then tela_ is null, and the before-post step passes it on as such.
TF_Titulo_Pagar_Detalhe_Modalidade& TModalidadesTitulo::Tela()
{
    if (!tela_)
        tela_ = ui::TForm::Create<TF_Titulo_Pagar_Detalhe_Modalidade>(&contexto_.Dono, *this);
    return *tela_;
}

void TModalidadesTitulo::NovaModalidade()
{
    // A title stored a moment ago (the first modality of a new title) has no rows open yet.
    if (!Q_Titulo_Modalidade.Active())
        Reabre();
    try {
        // On success the reopening below brings in the new row and fresh totals. On an error the
        // rows are reopened as well, which drops the half-made row, and the same exception goes on
        // to the caller.
        Tela().NovoRegistro(Q_Titulo_Modalidade);
    } catch (...) {
        Reabre();
        throw;
    }
    Reabre();
}

void TModalidadesTitulo::AlteraModalidade()
{
    // Without a row there is nothing to edit, so the call ends quietly and does not create the
    // screen.
    if (Q_Titulo_Modalidade.IsEmpty())
        return;
    try {
        // Follows the same pattern as adding: the rows are reopened whether the edit succeeds or
        // throws, so the dataset and Restante match the table again.
        Tela().AlteraRegistro(Q_Titulo_Modalidade);
    } catch (...) {
        Reabre();
        throw;
    }
    Reabre();
}

void TModalidadesTitulo::ExcluiModalidade()
{
    if (Q_Titulo_Modalidade.IsEmpty())
        return;
    // The reopening is reached only when the deletion returns; it recomputes Restante, so the
    // amount of a deleted row becomes available to a new one. An exception goes straight to the
    // caller with the rows left as they are.
    Tela().ExcluiRegistro(Q_Titulo_Modalidade);
    Reabre();
}

} // namespace zepta::payables

/*
 * Drives the header and the document tab of a payable title: the layout, the searches, the checks
 * made when a field is left, and the amounts that follow from what was typed. The row methods
 * describe the controls, and criaCabecalho attaches the handlers to them by name. A search writes
 * its result into the title's query and can then run the field's exit handler, so a chosen code is
 * treated like a typed one. Charge and discount handlers finish by recomputing the net value. The
 * origin handlers share the invoice tab's desvinculaNotas flag, which DesvinculaNotasNaGravacao
 * turns into database changes.
 */
#include "module/payables/titles/TituloPagarAbaCabecalho.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/forms/U_PesquisaGlobal.h"
#include "module/forms/U_PesquisaGlobal5.h"
#include "module/payables/titles/TituloPagarCabecalhoRegras.h"
#include "module/payables/titles/TituloPagarSql.h"
#include "module/payables/titles/U_Titulo_Pagar.h"

#include "platform/db/dataset/Field.h"
#include "platform/sys/Clock.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <stdexcept>

#include <utility>

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

namespace {

// Cuts off the time of day, so two dates on the same day compare as equal even if one was stored
// with 14:30 and the other with 00:00. A null field gives an empty optional, which lets callers
// tell a missing date from an early one.
std::optional<sys::DateTime> dataDe(const db::Field& f)
{
    if (f.IsNull())
        return std::nullopt;
    return sys::dateOf(f.AsDateTime());
}

// Accepts a null control and one that can't take the focus at the moment, so callers can ask for
// the focus without first checking whether the field is hidden or disabled.
void focaSePuder(ui::TWinControl* c)
{
    if (c != nullptr && c->CanFocus())
        c->SetFocus();
}

// The code is the first column, which is why the two company searches ask for result column 1. The
// IN over select * works only while empresas_permitidas has a single column.
// VerificaEmpresaPermitida checks against the same list.
const char* const kEmpresas =
    "select /*PRG #4044*/ codigo_empresa \"Código Empresa\", razao_social \"Razão Social\""
    " from zepta_fis.empresa where codigo_empresa in (select * from zepta.empresas_permitidas)";

// The code has to stay in the second column, the one pesquisaAntiga returns. The EXISTS limits the
// list to the species granted to the user, the same condition DBEdit15Exit applies to a typed
// code.
const char* const kEspecies = "SELECT /*PRG #4044*/ E.DESCRICAO \"Descrição\", E.CODIGO_ESPECIE \"Código\""
                              " FROM ZEPTA_FIN.ESPECIE_TITULO E WHERE EXISTS (SELECT 1"
                              " FROM ZEPTA_FIN.ESPECIE_TITULO_USUARIO U"
                              " WHERE U.ID_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO AND U.USUARIO = :USUARIO)"
                              " ORDER BY E.DESCRICAO";

// The code is the second column, matching the result column 2 passed by b_FornecedorClick. The
// SITUACAO = 'A' filter is repeated in DBEdit2Exit for codes that were typed.
const char* const kFornecedores =
    "SELECT /*PRG #4044*/ F.RAZAO_SOCIAL \"Nome\", F.CODIGO_FORNECEDOR \"Código\", F.CGC \"CNPJ\","
    " F.NOME_FANTASIA \"Nome Fantasia\" FROM ZEPTA_MAT.FORNECEDOR F"
    " WHERE F.SITUACAO = 'A' AND F.ID_ENTIDADE IN (SELECT V.ID_ENTIDADE FROM ZEPTA_VEN.V_ENTIDADE V)";

// The wordsearch parameter is not among the values pesquisaAntiga fills in; B_BancoClick sends an
// empty list and turns WordSearch on instead.
const char* const kBancos = "SELECT /*PRG #4044*/ Nome \"Banco\", Codigo_Banco \"Código\" "
                            " FROM ZEPTA_FIN.Banco  WHERE nome like :wordsearch ";

const char* const kMoedas = "SELECT /*PRG #4044*/ DESCRICAO \"Descricao\", CODIGO_INDICE \"Código\""
                            " FROM ZEPTA_FIN.INDICE ORDER BY DESCRICAO";

// A contract without a supplier of its own is listed under the supplier of its contract type,
// through the NVL. The outer join keeps the contract in the list even if no supplier row matches.
// ID_CONTRATO is the second column, the one B_ContratoClick asks for.
const char* const kContratos =
    "SELECT /*PRG #4044*/ C.CODIGO_EMPRESA \"Empresa\", C.ID_CONTRATO \"Contrato\", F.RAZAO_SOCIAL \"Fornecedor\","
    " C.DATA_EMISSAO \"Emissão\", C.DATA_VENCIMENTO \"Vencimento\", C.VALOR \"Valor\""
    " FROM ZEPTA_FIN.CONTRATO C, ZEPTA_FIN.TIPO_CONTRATO T, ZEPTA_MAT.FORNECEDOR F"
    " WHERE T.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO AND T.TIPO IN ('FO', 'DP', 'CG')"
    " AND NVL(C.CODIGO_FORNECEDOR, T.CODIGO_FORNECEDOR_TIT) = :FORNECEDOR"
    " AND F.CODIGO_FORNECEDOR(+) = NVL(C.CODIGO_FORNECEDOR, T.CODIGO_FORNECEDOR_TIT)"
    " ORDER BY C.ID_CONTRATO";

// The company is reached through the enrolment's series and that series' course, since the filter
// is on the course. The enrolment number comes first because b_MatriculaClick asks for result
// column 1.
const char* const kMatriculas =
    "SELECT /*PRG #4044*/ M.NUMERO_MATRICULA \"Matricula\", S.ANO \"Ano\", C.ID_CURSO \"Código\", M.ALUNO \"Aluno\","
    " M.SITUACAO \"Situação\" FROM ZEPTA_ACAD.MATRICULA M, ZEPTA_ACAD.SERIE S, ZEPTA_ACAD.CURSO C"
    " WHERE S.ID_SERIE = M.ID_SERIE AND C.ID_CURSO = S.ID_CURSO AND C.CODIGO_EMPRESA = :EMPRESA"
    " ORDER BY M.ALUNO, S.ANO";

constexpr int kIniciado = 1; // the operator "Iniciado" of the search bar

} // namespace

// Text made of blanks counts as empty. The number is tested first, so a title that lacks both
// number and species is refused for its number.
std::optional<Recusa> VerificaNumeroEEspecie(const std::string& numero, const std::string& especie)
{
    if (sys::trim(numero).empty())
        return Recusa {.Mensagem = "Numero do Titulo Precisa Ser Preenchido !", .Tipo = ui::MsgDlgType::Error};
    if (sys::trim(especie).empty())
        return Recusa {.Mensagem = "Espécie de Título não permitida para o usuário! Por favor, verifique!",
                       .Tipo = ui::MsgDlgType::Error};
    return std::nullopt;
}

std::optional<Recusa> VerificaEspeciePermitida(bool permitida)
{
    if (permitida)
        return std::nullopt;
    return Recusa {.Mensagem = "Espécie de título não permitida para o usuário! Por favor, verifique!",
                   .Tipo = ui::MsgDlgType::Information};
}

std::optional<Recusa> VerificaEntidadeAtiva(bool ativa)
{
    if (ativa)
        return std::nullopt;
    return Recusa {.Mensagem =
                       "Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ",
                   .Tipo = ui::MsgDlgType::Error};
}

// The caller has already looked the contract up and passes only the answer. Foco holds the name of
// the contract field as given in linhasCabecalho, so the two have to be kept in step.
std::optional<Recusa> VerificaContratoDoFornecedor(bool doFornecedor)
{
    if (doFornecedor)
        return std::nullopt;
    return Recusa {.Mensagem = "Este contrato não pertence a este fornecedor !",
                   .Tipo = ui::MsgDlgType::Warning,
                   .Foco = "DBEdit18"};
}

std::optional<Recusa> VerificaVencimentoInformado(bool informado)
{
    if (informado)
        return std::nullopt;
    return Recusa {.Mensagem = "Atenção! Informe a data de vencimento! ",
                   .Tipo = ui::MsgDlgType::Information,
                   .Foco = "DBDateEdit3"};
}

// Both callbacks are called later without a test for being empty, and an empty std::function would
// throw, so the caller must supply a callable for each.
TituloPagarAbaCabecalho::TituloPagarAbaCabecalho(const ContextoAbaTitulo& contexto, TituloPagarAbaNotas& notas,
                                                 std::function<void()> mostraPaineisMoeda,
                                                 std::function<void()> geraCustos)
    : c(contexto)
    , notas_(notas)
    , mostraPaineisMoeda_(std::move(mostraPaineisMoeda))
    , geraCustos_(std::move(geraCustos))
{
}

// ---- the rows ----

// The header above the tabs: key, local, company, species and number, supplier, contract,
// document, the day's quotation and the origin.
ui::table::Table TituloPagarAbaCabecalho::linhasCabecalho()
{
    using namespace ui::table;
    // The control's name and its parent's name are plain strings. criaCabecalho binds its handlers
    // through these names, so a renamed control needs the same change in its Bind row and in any
    // KeyClicks that points to it.
    return {
        {New(pnlCabecalho, forms::PainelSemBorda), "pnlCabecalho", "", "", "", Line()},
        {New(Label_Chave), "Label_Chave", "pnlCabecalho", "Chave", "", ui::table::Caption()},
        {New(DBText_Chave, forms::TextoDe("SEQUENCIAL_TITULO_PAGAR")), "DBText_Chave", "pnlCabecalho", "", "",
         Editor(10)},
        {New(Label_Local), "Label_Local", "pnlCabecalho", "Local", "", ui::table::Caption()},
        {Group(), "grpLocal", "pnlCabecalho", "", "", Editor()},
        {New(DBEdit13, forms::Campo("CODIGO_EMPRESA_LOCAL")), "DBEdit13", "grpLocal", "", "", Beside(6)},
        {New(B_Local, forms::BotaoLupa), "B_Local", "grpLocal", "", "Pesquisa Locais de Cobrança", Beside()},
        {New(DBText_Local, forms::TextoDe("RAZAO_SOCIAL_LOCAL")), "DBText_Local", "grpLocal", "", "", Beside(40)},
        {Spring(), "", "grpLocal", "", "", Beside()},
        {New(Label_Empresa), "Label_Empresa", "pnlCabecalho", "Empresa", "", ui::table::Caption()},
        {Group(), "grpEmpresa", "pnlCabecalho", "", "", Editor()},
        {New(DBEdit20, forms::Campo("CODIGO_EMPRESA")), "DBEdit20", "grpEmpresa", "", "", Beside(6)},
        {New(b_Empresa, forms::BotaoLupa), "b_Empresa", "grpEmpresa", "", "Pesquisa Empresas", Beside()},
        {New(DBText_Empresa, forms::TextoDe("RAZAO_SOCIAL_EMPRESA")), "DBText_Empresa", "grpEmpresa", "", "",
         Beside(40)},
        {Spring(), "", "grpEmpresa", "", "", Beside()},
        {New(Label_Especie), "Label_Especie", "pnlCabecalho", "Espécie", "", ui::table::Caption()},
        {Group(), "grpEspecie", "pnlCabecalho", "", "", Editor()},
        {New(DBEdit15, forms::Campo("CODIGO_ESPECIE")), "DBEdit15", "grpEspecie", "", "", Beside(6)},
        {New(B_Especie, forms::BotaoLupa), "B_Especie", "grpEspecie", "", "Pesquisa Espécies de Título", Beside()},
        {New(DBText_Especie, forms::TextoDe("DESCRICAO_ESPECIE_TITULO")), "DBText_Especie", "grpEspecie", "", "",
         Beside(30)},
        {New(Label_Numero), "Label_Numero", "grpEspecie", "Número", "", Beside()},
        {New(DBEdit1, forms::Campo("NUMERO_TITULO")), "DBEdit1", "grpEspecie", "", "", Beside(14)},
        {Spring(), "", "grpEspecie", "", "", Beside()},
        {New(Label_Fornecedor), "Label_Fornecedor", "pnlCabecalho", "Fornecedor", "", ui::table::Caption()},
        {Group(), "grpFornecedor", "pnlCabecalho", "", "", Editor()},
        {New(DBEdit2, forms::Campo("CODIGO_FORNECEDOR")), "DBEdit2", "grpFornecedor", "", "", Beside(8)},
        {New(b_Fornecedor, forms::BotaoLupa), "b_Fornecedor", "grpFornecedor", "", "Pesquisa Fornecedores", Beside()},
        {New(DBText_Fornecedor, forms::TextoDe("RAZAO_SOCIAL_FORNECEDOR")), "DBText_Fornecedor", "grpFornecedor", "",
         "", Beside(36)},
        {New(Label_Cnpj), "Label_Cnpj", "grpFornecedor", "CNPJ", "", Beside()},
        {New(DBText_Cnpj, forms::TextoDe("CGC_FORNECEDOR")), "DBText_Cnpj", "grpFornecedor", "", "", Beside(16)},
        {Spring(), "", "grpFornecedor", "", "", Beside()},
        {New(Label_Contrato), "Label_Contrato", "pnlCabecalho", "Contrato", "", ui::table::Caption()},
        {Group(), "grpContrato", "pnlCabecalho", "", "", Editor()},
        {New(DBEdit18, forms::Campo("ID_CONTRATO")), "DBEdit18", "grpContrato", "", "", Beside(8)},
        {New(B_Contrato, forms::BotaoLupa), "B_Contrato", "grpContrato", "", "Pesquisa Contratos", Beside()},
        {Spring(), "", "grpContrato", "", "", Beside()},
        {New(Label_Documento), "Label_Documento", "pnlCabecalho", "Documento", "", ui::table::Caption()},
        {Group(), "grpDocumento", "pnlCabecalho", "", "", Editor()},
        {New(dbdtDocumento, forms::Campo("DOCUMENTO")), "dbdtDocumento", "grpDocumento", "", "", Beside(10)},
        {New(b_Matricula, forms::BotaoLupa), "b_Matricula", "grpDocumento", "", "Pesquisa Matrículas", Beside()},
        {Spring(), "", "grpDocumento", "", "", Beside()},
        {New(Label_CotacaoDia), "Label_CotacaoDia", "pnlCabecalho", "Cotação Dia", "", ui::table::Caption()},
        {New(DBText_CotacaoDia, forms::TextoDe("COTACAO_DIA")), "DBText_CotacaoDia", "pnlCabecalho", "", "",
         Editor(24)},
        {New(RG_Origem, forms::Campo("ORIGEM")), "RG_Origem", "pnlCabecalho", "Origem", "", Line(110)},
    };
}

// The "Documento" tab: dates, value and currency, discount, charges, bank, exchange closing, the
// users who created, endorsed, approved and redirected the title, and the observations.
ui::table::Table TituloPagarAbaCabecalho::linhasDocumento()
{
    using namespace ui::table;
    // The two memos need a line count of their own, so their placements are prepared here: one
    // line for the electronic payment note and two for the general observation.
    Place umaLinha = Beside(44);
    umaLinha.lines = 1;
    Place duasLinhas = Editor();
    duasLinhas.lines = 2;
    return {
        {New(TS_Documento), "TS_Documento", "PageControl1", "Documento"},
        {New(Label_Emissao), "Label_Emissao", "TS_Documento", "Emissão", "", ui::table::Caption()},
        {Group(), "grpDatas", "TS_Documento", "", "", Editor()},
        {New(DBDateEdit1, forms::Campo("DATA_EMISSAO")), "DBDateEdit1", "grpDatas", "", "", Beside(14)},
        {New(Label_VencimentoOriginal), "Label_VencimentoOriginal", "grpDatas", "Vencimento Original", "", Beside()},
        {New(DBDateEdit2, forms::Campo("DATA_VENCIMENTO_ORIGINAL")), "DBDateEdit2", "grpDatas", "", "", Beside(14)},
        {New(Label_Vencimento), "Label_Vencimento", "grpDatas", "Vencimento", "", Beside()},
        {New(DBDateEdit3, forms::Campo("DATA_VENCIMENTO")), "DBDateEdit3", "grpDatas", "", "", Beside(14)},
        {Spring(), "", "grpDatas", "", "", Beside()},
        {New(Label_Valor), "Label_Valor", "TS_Documento", "Valor", "", ui::table::Caption()},
        {Group(), "grpValor", "TS_Documento", "", "", Editor()},
        {New(DBEdit7, forms::Campo("VALOR")), "DBEdit7", "grpValor", "", "", Beside(14)},
        {New(Label_Moeda), "Label_Moeda", "grpValor", "Moeda", "", Beside()},
        {New(DBEdit4, forms::Campo("CODIGO_INDICE")), "DBEdit4", "grpValor", "", "", Beside(4)},
        {New(B_Moeda, forms::BotaoLupa), "B_Moeda", "grpValor", "", "Pesquisa Moedas", Beside()},
        {New(DBText_Moeda, forms::TextoDe("DESCRICAO_INDICE")), "DBText_Moeda", "grpValor", "", "", Beside(16)},
        {New(Label_ValorAtualizado), "Label_ValorAtualizado", "grpValor", "Valor Atualizado", "", Beside()},
        {New(DBText_AtualizadoDocumento, forms::TextoDe("VALOR_ATUALIZADO")), "DBText_AtualizadoDocumento", "grpValor",
         "", "", Beside(12)},
        {Spring(), "", "grpValor", "", "", Beside()},
        {New(Label_Desconto), "Label_Desconto", "TS_Documento", "Desconto", "", ui::table::Caption()},
        {Group(), "grpDesconto", "TS_Documento", "", "", Editor()},
        {New(WimbelDBCalcEdit4, forms::Campo("DESCONTO")), "WimbelDBCalcEdit4", "grpDesconto", "", "", Beside(14)},
        {New(DBComboBox1,
             [](ui::TDBComboBox& c) {
                 // These two texts are stored as they stand in DESC_TIPO_DESCONTO, and
                 // Calcula_Valor_Liquido passes the stored text on as the discount type. Changing
                 // an item therefore changes the input of that calculation.
                 c.SetItems({"%", "$"});
                 c.SetDataField("DESC_TIPO_DESCONTO");
             }),
         "DBComboBox1", "grpDesconto", "", "", Beside(4)},
        {New(Label_Ate), "Label_Ate", "grpDesconto", "Até", "", Beside()},
        {New(DBDateEdit4, forms::Campo("DATA_DESCONTO")), "DBDateEdit4", "grpDesconto", "", "", Beside(14)},
        {New(Label_DescontoDiario), "Label_DescontoDiario", "grpDesconto", "Desconto Diário", "", Beside()},
        {New(DBEdit16, forms::Campo("DESCONTO_DIARIO")), "DBEdit16", "grpDesconto", "", "", Beside(10)},
        {New(Label_AteVencimento), "Label_AteVencimento", "grpDesconto", "Até Vencimento", "", Beside()},
        {Spring(), "", "grpDesconto", "", "", Beside()},
        {New(Label_Multa), "Label_Multa", "TS_Documento", "Multa", "", ui::table::Caption()},
        {Group(), "grpEncargos", "TS_Documento", "", "", Editor()},
        {New(DBEdit8, forms::Campo("MULTA")), "DBEdit8", "grpEncargos", "", "", Beside(10)},
        {New(Label_MultaPerc), "Label_MultaPerc", "grpEncargos", "%", "", Beside()},
        {New(dbMultaPerc, forms::Campo("JUROS_MULTA")), "dbMultaPerc", "grpEncargos", "", "", Beside(6)},
        {New(Label_Mora), "Label_Mora", "grpEncargos", "Mora Diária", "", Beside()},
        {New(DBEdit9, forms::Campo("MORA_DIARIA")), "DBEdit9", "grpEncargos", "", "", Beside(10)},
        {New(Label_MoraPerc), "Label_MoraPerc", "grpEncargos", "%", "", Beside()},
        {New(dbMoraPerc, forms::Campo("JUROS_MORA")), "dbMoraPerc", "grpEncargos", "", "", Beside(6)},
        {Spring(), "", "grpEncargos", "", "", Beside()},
        {New(Label_Juros), "Label_Juros", "TS_Documento", "Valor Juros", "", ui::table::Caption()},
        {Group(), "grpDespesas", "TS_Documento", "", "", Editor()},
        {New(DBEdit12, forms::Campo("VALOR_JUROS")), "DBEdit12", "grpDespesas", "", "", Beside(10)},
        {New(Label_Despesas), "Label_Despesas", "grpDespesas", "Despesas", "", Beside()},
        {New(DBEdit14, forms::Campo("DESPESAS")), "DBEdit14", "grpDespesas", "", "", Beside(10)},
        {New(Label_TaxaBoleto), "Label_TaxaBoleto", "grpDespesas", "Taxa de Boleto", "", Beside()},
        {New(dbEdtTaxaBoleto, forms::Campo("TAXA_BOLETO")), "dbEdtTaxaBoleto", "grpDespesas", "", "", Beside(10)},
        {New(Label_Abatimento), "Label_Abatimento", "grpDespesas", "Abatimento", "", Beside()},
        {New(DBText_Abatimento, forms::TextoDe("ABATIMENTO")), "DBText_Abatimento", "grpDespesas", "", "", Beside(10)},
        {Spring(), "", "grpDespesas", "", "", Beside()},
        {New(Label_Banco), "Label_Banco", "TS_Documento", "Banco Portador", "", ui::table::Caption()},
        {Group(), "grpBanco", "TS_Documento", "", "", Editor()},
        {New(DBEdit10, forms::Campo("CODIGO_BANCO")), "DBEdit10", "grpBanco", "", "", Beside(5)},
        {New(B_Banco, forms::BotaoLupa), "B_Banco", "grpBanco", "", "Pesquisa Bancos", Beside()},
        {New(DBText_Banco, forms::TextoDe("NOME_BANCO")), "DBText_Banco", "grpBanco", "", "", Beside(24)},
        {New(Label_NumeroBanco), "Label_NumeroBanco", "grpBanco", "Nº Título Banco", "", Beside()},
        {New(DBEdit11, forms::Campo("NUMERO_TITULO_BANCO")), "DBEdit11", "grpBanco", "", "", Beside(14)},
        {Spring(), "", "grpBanco", "", "", Beside()},
        {New(pnlFechamentoCambio, forms::PainelSemBorda),
         "pnlFechamentoCambio",
         "TS_Documento",
         "",
         "",
         Line(),
         {},
         Across()},
        {New(Label_FechamentoCambio), "Label_FechamentoCambio", "pnlFechamentoCambio", "Fechamento Câmbio", "",
         Beside()},
        {New(DBDateEdit_FechamentoCambio, forms::Campo("DATA_FECHAMENTO_CAMBIO")), "DBDateEdit_FechamentoCambio",
         "pnlFechamentoCambio", "", "", Beside(14)},
        {New(Label_ValorCambio), "Label_ValorCambio", "pnlFechamentoCambio", "Valor", "", Beside()},
        {New(DBEdit_ValorCambio, forms::Campo("VALOR_FECHAMENTO_CAMBIO")), "DBEdit_ValorCambio", "pnlFechamentoCambio",
         "", "", Beside(14)},
        {Spring(), "", "pnlFechamentoCambio", "", "", Beside()},
        {New(Label_Usuarios), "Label_Usuarios", "TS_Documento", "Usuários", "", ui::table::Caption()},
        {Group(), "grpUsuariosCriacao", "TS_Documento", "", "", Editor()},
        {New(Label_Criacao), "Label_Criacao", "grpUsuariosCriacao", "Criação", "", Beside()},
        {New(DBText_UsuarioCriacao, forms::TextoDe("USUARIO_CRIACAO")), "DBText_UsuarioCriacao", "grpUsuariosCriacao",
         "", "", Beside(10)},
        {New(DBText_DataCriacao, forms::TextoDe("DATA_CRIACAO")), "DBText_DataCriacao", "grpUsuariosCriacao", "", "",
         Beside(15)},
        {New(Label_Visto), "Label_Visto", "grpUsuariosCriacao", "Visto", "", Beside()},
        {New(DBText_UsuarioVisto, forms::TextoDe("USUARIO_VISTO")), "DBText_UsuarioVisto", "grpUsuariosCriacao", "", "",
         Beside(10)},
        {New(DBText_DataVisto, forms::TextoDe("DATA_VISTO")), "DBText_DataVisto", "grpUsuariosCriacao", "", "",
         Beside(17)},
        {Spring(), "", "grpUsuariosCriacao", "", "", Beside()},
        {New(Label_UsuariosAprovacao), "Label_UsuariosAprovacao", "TS_Documento", "", "", ui::table::Caption()},
        {Group(), "grpUsuariosAprovacao", "TS_Documento", "", "", Editor()},
        {New(Label_Aprovacao), "Label_Aprovacao", "grpUsuariosAprovacao", "Aprovação", "", Beside()},
        {New(DBText_UsuarioAprovacao, forms::TextoDe("USUARIO_APROVACAO")), "DBText_UsuarioAprovacao",
         "grpUsuariosAprovacao", "", "", Beside(10)},
        {New(DBText_DataAprovacao, forms::TextoDe("DATA_APROVACAO")), "DBText_DataAprovacao", "grpUsuariosAprovacao",
         "", "", Beside(17)},
        {New(Label_Redirecionamento), "Label_Redirecionamento", "grpUsuariosAprovacao", "Redirecionamento", "",
         Beside()},
        {New(DBText_UsuarioRedirecionamento, forms::TextoDe("USUARIO_REDIRECIONAMENTO")),
         "DBText_UsuarioRedirecionamento", "grpUsuariosAprovacao", "", "", Beside(10)},
        {New(DBText_DataRedirecionamento, forms::TextoDe("DATA_HORA_REDIRECIONAMENTO")), "DBText_DataRedirecionamento",
         "grpUsuariosAprovacao", "", "", Beside(17)},
        {Spring(), "", "grpUsuariosAprovacao", "", "", Beside()},
        {New(Label_Observacao), "Label_Observacao", "TS_Documento", "Observação", "", ui::table::Caption()},
        {New(edmObservacao,
             [](ui::TDBMemo& m) {
                 m.SetDataField("OBSERVACAO");
                 m.SetMaxLength(1024);
             }),
         "edmObservacao", "TS_Documento", "", "", duasLinhas},
        {Group(), "grpObservacaoPagEletronico", "TS_Documento", "", "", Line()},
        {New(Label_ObservacaoPagEletronico), "Label_ObservacaoPagEletronico", "grpObservacaoPagEletronico",
         "Observação Pagamento Eletrônico", "", Beside()},
        {New(edmObservacaoPagEletronico,
             [](ui::TDBMemo& m) {
                 m.SetDataField("OBSERVACAO_PAGFOR");
                 // This note accepts at most 40 characters, against 1024 for the general
                 // observation, and it lives in its own column.
                 m.SetMaxLength(40);
             }),
         "edmObservacaoPagEletronico", "grpObservacaoPagEletronico", "", "", umaLinha},
    };
}

// ---- the bindings ----

void TituloPagarAbaCabecalho::criaCabecalho()
{
    using namespace ui::table;
    using A = TituloPagarAbaCabecalho;
    // Two handlers below serve more than one field. DBDateEdit4Exit runs for the discount limit
    // date and also for the fine in DBEdit8, and DBEdit7Exit runs for the value and also for the
    // exchange value. A change to either one affects both of its fields.
    const ui::Key f3 = ui::VK_F3;
    // F3 in a field clicks its search button (a disabled button's click does nothing).
    Build(c.Dono,
          {
              Bind("DBEdit13", {Exit(*this, &TituloPagarAbaCabecalho::DBEdit13Exit), KeyClicks(f3, "B_Local")}),
              Bind("B_Local", On(*this, &TituloPagarAbaCabecalho::B_LocalClick)),
              Bind("DBEdit20", {Exit(*this, &TituloPagarAbaCabecalho::DBEdit20Exit), KeyClicks(f3, "b_Empresa")}),
              Bind("b_Empresa", On(*this, &TituloPagarAbaCabecalho::b_EmpresaClick)),
              Bind("DBEdit15", {Exit(*this, &TituloPagarAbaCabecalho::DBEdit15Exit), KeyClicks(f3, "B_Especie")}),
              Bind("B_Especie", On(*this, &TituloPagarAbaCabecalho::B_EspecieClick)),
              Bind("DBEdit1", Exit(*this, &TituloPagarAbaCabecalho::DBEdit1Exit)),
              Bind("DBEdit2", {Exit(*this, &TituloPagarAbaCabecalho::DBEdit2Exit), KeyClicks(f3, "b_Fornecedor")}),
              Bind("b_Fornecedor", On(*this, &TituloPagarAbaCabecalho::b_FornecedorClick)),
              Bind("DBEdit18", {Exit(*this, &TituloPagarAbaCabecalho::DBEdit18Exit), KeyClicks(f3, "B_Contrato")}),
              Bind("B_Contrato", On(*this, &TituloPagarAbaCabecalho::B_ContratoClick)),
              Bind("dbdtDocumento", KeyClicks(f3, "b_Matricula")),
              Bind("b_Matricula", On(*this, &TituloPagarAbaCabecalho::b_MatriculaClick)),
              Bind("RG_Origem",
                   {Enter(*this, &TituloPagarAbaCabecalho::RG_OrigemEnter),
                    Exit(*this, &TituloPagarAbaCabecalho::RG_OrigemExit),
                    When(&ui::TRadioGroup::OnClick, *this, &TituloPagarAbaCabecalho::RG_OrigemClick),
                    When(&ui::TDBRadioGroup::OnChange, *this, &TituloPagarAbaCabecalho::RG_OrigemChange)}),
              Bind("DBEdit10", {Exit(*this, &TituloPagarAbaCabecalho::DBEdit10Exit), KeyClicks(f3, "B_Banco")}),
              Bind("B_Banco", On(*this, &TituloPagarAbaCabecalho::B_BancoClick)),
              Bind("DBEdit4", {Exit(*this, &TituloPagarAbaCabecalho::DBEdit4Exit), KeyClicks(f3, "B_Moeda")}),
              Bind("B_Moeda", On(*this, &TituloPagarAbaCabecalho::B_MoedaClick)),
              Bind("DBDateEdit2", Exit(*this, &TituloPagarAbaCabecalho::DBDateEdit2Exit)),
              Bind("DBDateEdit3", Exit(*this, &TituloPagarAbaCabecalho::DBDateEdit3Exit)),
              Bind("DBDateEdit4", Exit(*this, &TituloPagarAbaCabecalho::DBDateEdit4Exit)),
              Bind("DBEdit8", Exit(*this, &TituloPagarAbaCabecalho::DBDateEdit4Exit)),
              Bind("DBEdit7", Exit(*this, &TituloPagarAbaCabecalho::DBEdit7Exit)),
              Bind("DBEdit_ValorCambio", Exit(*this, &TituloPagarAbaCabecalho::DBEdit7Exit)),
              Bind("dbMultaPerc", Exit(*this, &TituloPagarAbaCabecalho::dbMultaPercExit)),
              Bind("dbMoraPerc", Exit(*this, &TituloPagarAbaCabecalho::dbMoraPercExit)),
              Bind("DBEdit12", Exit(*this, &TituloPagarAbaCabecalho::DBEdit12Exit)),
              Bind("DBEdit9", Exit(*this, &TituloPagarAbaCabecalho::DBEdit9Exit)),
              Bind("dbEdtTaxaBoleto", Exit(*this, &TituloPagarAbaCabecalho::dbEdtTaxaBoletoExit)),
              Bind("WimbelDBCalcEdit4", Exit(*this, &TituloPagarAbaCabecalho::WimbelDBCalcEdit4Exit)),
              Bind("DBComboBox1", Exit(*this, &TituloPagarAbaCabecalho::DBComboBox1Exit)),
              Bind("DBEdit16", Exit(*this, &TituloPagarAbaCabecalho::DBEdit16Exit)),
          });
    // The contract and the enrolment show for their origins only (MostraPorOrigem).
    for (ui::TControl* c : std::initializer_list<ui::TControl*> {DBEdit18, Label_Contrato, B_Contrato, dbdtDocumento,
                                                                 Label_Documento, b_Matricula})
        c->SetVisible(false);
}

// ---- the searches ----

void TituloPagarAbaCabecalho::editaTitulo()
{
    // Edit is called only when the title is not yet being changed. A title in insert state already
    // counts as in edit mode, so it stays an insert and is not switched to an update.
    if (!c.Titulo().InEditMode())
        c.Titulo().Edit();
}

void TituloPagarAbaCabecalho::pesquisa5(ui::TSpeedButton* botao, ui::TDBEdit* edit, const std::string& sql,
                                        int resultado, const ParametrosSQL& valores, bool executaSaida)
{
    focaSePuder(edit);
    // Of the first two columns, the one that is not returned goes to the search as campo. For
    // companies the result is column 1, the code, so campo is 2, the name; for suppliers the
    // result is 2 and campo is 1.
    const int campo = resultado == 1 ? 2 : 1;
    const Variant r = forms::PesquisaGlobal(sql, valores, resultado, campo, kIniciado, forms::pgWordSearch);
    // A null result means that nothing was chosen. The method leaves before editaTitulo, so a
    // cancelled search does not put the title into edit.
    if (r.isNull())
        return;
    editaTitulo();
    c.Titulo().FieldByName(edit->DataField()).SetValue(r);
    // The handler runs after the new value is in the field, because exit handlers read the code
    // from the title's query. The OnExit test covers fields with no handler, such as
    // dbdtDocumento, which has only a key binding.
    if (executaSaida && edit->OnExit)
        edit->OnExit(botao);
}

void TituloPagarAbaCabecalho::pesquisaAntiga(ui::TSpeedButton* botao, ui::TDBEdit* edit, const std::string& sql,
                                             bool palavra, const ParametrosSQL& valores)
{
    focaSePuder(edit);
    // The search form is created the first time it is needed and kept in a global pointer, so
    // later searches reuse it with whatever the previous one left. That is why the query, result
    // column and word search option are all set again below.
    if (forms::F_PesquisaGlobal == nullptr)
        ui::Application().CreateForm(forms::F_PesquisaGlobal);
    forms::TF_PesquisaGlobal& p = *forms::F_PesquisaGlobal;
    // The query is closed before its text is replaced, and the parameters are filled only after
    // the new text is in place, since their names come from that text.
    p.Query.Close();
    NaBaseDados(p.Query);
    p.Query.SQL().SetText(sql);
    for (const auto& [nome, v] : valores)
        p.Query.ParamByName(nome).SetValue(v);
    // Fixed at the second column, so a query used with this method must have its code there;
    // kEspecies, kBancos and kMoedas do.
    p.ResultField = 2;
    p.WordSearch = palavra;
    const Variant r = p.Open();
    if (r.isNull())
        return;
    editaTitulo();
    c.Titulo().FieldByName(edit->DataField()).SetValue(r);
    // As in pesquisa5, the field's own handler completes the choice by looking up the description.
    // Here it runs after each successful search, without an option to skip it.
    if (edit->OnExit)
        edit->OnExit(botao);
}

void TituloPagarAbaCabecalho::B_LocalClick(ui::Component*) { pesquisa5(B_Local, DBEdit13, kEmpresas, 1, {}, true); }

void TituloPagarAbaCabecalho::b_EmpresaClick(ui::Component*) { pesquisa5(b_Empresa, DBEdit20, kEmpresas, 1, {}, true); }

void TituloPagarAbaCabecalho::B_EspecieClick(ui::Component*)
{
    // The user name is trimmed and put in upper case in the same way as in DBEdit15Exit, so the
    // list offers the same species that the check on leaving the field accepts.
    pesquisaAntiga(B_Especie, DBEdit15, kEspecies, false,
                   {{"USUARIO", Variant(sys::upperCase(sys::trim(UsuarioBanco())))}});
}

void TituloPagarAbaCabecalho::b_FornecedorClick(ui::Component*)
{
    pesquisa5(b_Fornecedor, DBEdit2, kFornecedores, 2, {}, true);
}

void TituloPagarAbaCabecalho::B_ContratoClick(ui::Component*)
{
    // The list depends on the supplier already on the title, so the supplier has to be chosen
    // first. The final false skips the exit handler; pesquisa5 has moved the focus to the contract
    // field, and the check in DBEdit18Exit comes when that field is left.
    pesquisa5(B_Contrato, DBEdit18, kContratos, 2,
              {{"FORNECEDOR", Variant(Numero(c.Titulo().FieldByName("CODIGO_FORNECEDOR").AsVariant()))}}, false);
}

void TituloPagarAbaCabecalho::b_MatriculaClick(ui::Component*)
{
    // Enrolments are limited to the title's company. As with contracts, no exit handler is run
    // after the choice.
    pesquisa5(b_Matricula, dbdtDocumento, kMatriculas, 1,
              {{"EMPRESA", Variant(Numero(c.Titulo().FieldByName("CODIGO_EMPRESA").AsVariant()))}}, false);
}

void TituloPagarAbaCabecalho::B_BancoClick(ui::Component*) { pesquisaAntiga(B_Banco, DBEdit10, kBancos, true, {}); }

void TituloPagarAbaCabecalho::B_MoedaClick(ui::Component*) { pesquisaAntiga(B_Moeda, DBEdit4, kMoedas, false, {}); }

// ---- companies ----

void TituloPagarAbaCabecalho::VerificaEmpresaPermitida(const Variant& codigo, ui::TWinControl* campo)
{
    // The lookup returns the code itself when it is on the permitted list. A null code is refused
    // too, because in SQL a comparison with null matches no row.
    const Variant achou = ValorSQL("select codigo_empresa from zepta.empresas_permitidas where codigo_empresa = "
                                   ":codigo_empresa",
                                   {{"codigo_empresa", codigo}});
    if (achou.isNull()) {
        // The focus goes back to the field before the throw, as nothing after it would run.
        // Callers rely on the exception to stop them before they write a company name.
        focaSePuder(campo);
        throw std::runtime_error("Empresa não permitida!");
    }
}

void TituloPagarAbaCabecalho::LocalCobrancaPadrao()
{
    db::Query& t = c.Titulo();
    // The default applies to origin M only. For other origins the method returns at once and
    // leaves the field, its colour and its button as they are.
    if (t.FieldByName("ORIGEM").AsString() != "M")
        return;
    db::Query q;
    PreparaConsulta(q,
                    "SELECT /*PRG #4044*/ p.codigo_empresa_local, e.razao_social"
                    " FROM zepta_fin.parametro_local_cobranca p, zepta_fis.empresa e"
                    " WHERE e.codigo_empresa = p.codigo_empresa_local AND p.codigo_empresa = :codigo_empresa"
                    " AND upper(p.usuario) = upper(USER)");
    q.ParamByName("codigo_empresa").SetValue(t.FieldByName("CODIGO_EMPRESA").AsVariant());
    q.Open();
    if (!q.IsEmpty()) {
        // The default fills a new title, or one whose local is still zero; an existing choice is
        // kept. With a default of 3, a saved title with local 5 keeps 5, while one with local 0
        // gets 3 and its name.
        if (t.State() == db::DataSetState::Insert || Numero(t.FieldByName("CODIGO_EMPRESA_LOCAL").AsVariant()) == 0) {
            editaTitulo();
            t.FieldByName("CODIGO_EMPRESA_LOCAL").SetValue(q.Fields(0).AsVariant());
            t.FieldByName("RAZAO_SOCIAL_LOCAL").SetValue(q.Fields(1).AsVariant());
        }
        // The lock depends on a default being found, not on its having been written. A saved title
        // that keeps its own local therefore gets the field and the search button disabled as
        // well.
        DBEdit13->SetEnabled(false);
        DBEdit13->SetColor(ui::clMenu);
        B_Local->SetEnabled(false);
    } else {
        DBEdit13->SetEnabled(true);
        DBEdit13->SetColor(ui::clWindow);
        B_Local->SetEnabled(true);
    }
}

void TituloPagarAbaCabecalho::DBEdit13Exit(ui::Component*)
{
    db::Query& t = c.Titulo();
    // The blank test looks at the text on screen, while the code checked below is read from the
    // title's query. Outside edit mode nothing is validated or written.
    if (sys::trim(DBEdit13->Text()).empty() || !t.InEditMode())
        return;
    const Variant codigo = t.FieldByName("CODIGO_EMPRESA_LOCAL").AsVariant();
    VerificaEmpresaPermitida(codigo, DBEdit13);
    t.FieldByName("RAZAO_SOCIAL_LOCAL")
        .SetValue(BuscaCampo("ZEPTA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", codigo));
}

void TituloPagarAbaCabecalho::DBEdit20Exit(ui::Component*)
{
    db::Query& t = c.Titulo();
    if (sys::trim(DBEdit20->Text()).empty() || !t.InEditMode())
        return;
    const Variant codigo = t.FieldByName("CODIGO_EMPRESA").AsVariant();
    VerificaEmpresaPermitida(codigo, DBEdit20);
    // This comes after the company check and before the name lookup, because the default
    // collection place is selected by the company on the title and a new company can bring another
    // default.
    LocalCobrancaPadrao();
    t.FieldByName("RAZAO_SOCIAL_EMPRESA")
        .SetValue(BuscaCampo("ZEPTA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", codigo));
}

// ---- species, number, supplier, contract ----

void TituloPagarAbaCabecalho::DBEdit15Exit(ui::Component*)
{
    db::Query& t = c.Titulo();
    if (!t.InEditMode())
        return;
    // An empty code skips the query and leaves the description null, so it takes the same refusal
    // path as a species the user has no right to.
    const std::string codigo = sys::trim(t.FieldByName("CODIGO_ESPECIE").AsString());
    Variant descricao;
    if (!codigo.empty())
        descricao =
            ValorSQL("SELECT /*PRG #4044*/ E.DESCRICAO FROM ZEPTA_FIN.ESPECIE_TITULO E"
                     " WHERE E.CODIGO_ESPECIE = :CODIGO AND EXISTS (SELECT 1"
                     " FROM ZEPTA_FIN.ESPECIE_TITULO_USUARIO U"
                     " WHERE U.ID_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO AND U.USUARIO = :USUARIO)",
                     {{"CODIGO", Variant(codigo)}, {"USUARIO", Variant(sys::upperCase(sys::trim(UsuarioBanco())))}});
    // The description doubles as the proof of permission: no row, or a description made of blanks,
    // counts as not permitted.
    const auto recusa = VerificaEspeciePermitida(!descricao.isNull() && !sys::trim(descricao.asText()).empty());
    if (recusa) {
        // The refused species is not kept.
        DBEdit15->SetText("");
        t.FieldByName("CODIGO_ESPECIE").Clear();
        t.FieldByName("DESCRICAO_ESPECIE_TITULO").Clear();
    }
    // The fields are cleared before this call so that the refused code is already gone when the
    // message appears. Without a refusal the method goes on and stores the description found
    // above, with no second query.
    RecusaSe(recusa, &c.Dono);
    t.FieldByName("DESCRICAO_ESPECIE_TITULO").SetValue(descricao);
}

void TituloPagarAbaCabecalho::DBEdit1Exit(ui::Component*)
{
    db::Query& t = c.Titulo();
    if (!t.InEditMode())
        return;
    const std::string numero = t.FieldByName("NUMERO_TITULO").AsString();
    // The number is written back only if the cleaning changed it, so leaving a field that is
    // already in the right form doesn't touch the row.
    const std::string limpo = LimpaNumeroTitulo(numero);
    if (limpo != numero)
        t.FieldByName("NUMERO_TITULO").SetAsString(limpo);
}

void TituloPagarAbaCabecalho::DBEdit2Exit(ui::Component*)
{
    db::Query& t = c.Titulo();
    if (sys::trim(DBEdit2->Text()).empty() || !t.InEditMode())
        return;
    db::Query q;
    PreparaConsulta(q,
                    "SELECT /*PRG #4044*/ F.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL, F.CGC,"
                    " ZEPTA_MAT.SITUACAO_FORNECEDOR(F.CODIGO_FORNECEDOR) SITUACAO, F.TIPO_PESSOA, F.ID_ENTIDADE"
                    " FROM ZEPTA_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR = :CODIGO AND F.SITUACAO = 'A'");
    // The code is looked up with the active filter, so an inactive supplier gives the same empty
    // result as an unknown code.
    q.ParamByName("CODIGO").SetValue(t.FieldByName("CODIGO_FORNECEDOR").AsVariant());
    q.Open();
    if (q.IsEmpty()) {
        // The post refuses a title without a supplier's name.
        t.FieldByName("RAZAO_SOCIAL_FORNECEDOR").Clear();
        return;
    }
    // Name, tax number and person type are filled in before the checks below, so they are already
    // on the title when one of those checks refuses the supplier.
    t.FieldByName("RAZAO_SOCIAL_FORNECEDOR").SetValue(q.FieldByName("RAZAO_SOCIAL").AsVariant());
    t.FieldByName("CGC_FORNECEDOR").SetValue(q.FieldByName("CGC").AsVariant());
    t.FieldByName("TIPO_PESSOA_FORNECEDOR").SetValue(q.FieldByName("TIPO_PESSOA").AsVariant());
    // A supplier with no entity counts as active: the null test comes first, and EntidadeAtiva is
    // then not called.
    RecusaSe(VerificaEntidadeAtiva(q.FieldByName("ID_ENTIDADE").IsNull() ||
                                   EntidadeAtiva(q.FieldByName("ID_ENTIDADE").AsFloat()) != 0),
             &c.Dono);
    // This SITUACAO is the result of the database function, not the table column of the same name
    // used in the WHERE. A supplier whose column holds 'A' can therefore still come back as 'B'
    // and be stopped here.
    if (q.FieldByName("SITUACAO").AsString() == "B") {
        ui::MessageBox("Não é possível realizar esta operação com um fornecedor bloqueado", "Fornecedor bloqueado",
                       ui::MB_ICONWARNING);
        focaSePuder(DBEdit2);
        sys::Abort();
    }
}

void TituloPagarAbaCabecalho::DBEdit18Exit(ui::Component*)
{
    db::Query& t = c.Titulo();
    // The contract matters for origin T only, and an empty field is accepted without a query.
    if (RG_Origem->Value() != "T" || sys::trim(DBEdit18->Text()).empty())
        return;
    // A contract with no supplier takes the title's supplier through the NVL and so passes. With
    // supplier 7 on the title, a contract of supplier 7 or of none is found, while one of supplier
    // 5 gives null and is refused.
    const Variant achou =
        ValorSQL("SELECT /*PRG #4044*/ C.ID_CONTRATO FROM ZEPTA_FIN.CONTRATO C, ZEPTA_FIN.TIPO_CONTRATO T"
                 " WHERE T.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO AND T.TIPO IN ('FO', 'DP', 'CG')"
                 " AND C.ID_CONTRATO = :p_id_contrato AND NVL(C.CODIGO_FORNECEDOR, :p_fornecedor) = :p_fornecedor",
                 {{"p_id_contrato", t.FieldByName("ID_CONTRATO").AsVariant()},
                  {"p_fornecedor", t.FieldByName("CODIGO_FORNECEDOR").AsVariant()}});
    RecusaSe(VerificaContratoDoFornecedor(!achou.isNull()), &c.Dono);
}

// ---- the origin ----

void TituloPagarAbaCabecalho::RG_OrigemEnter(ui::Component*) { oldOrigem_ = RG_Origem->ItemIndex(); }

// RG_OrigemEnter has stored the position at the moment the group got the focus; this handler
// follows each change of the value and adjusts which controls are shown.
void TituloPagarAbaCabecalho::RG_OrigemChange(ui::Component*) { MostraPorOrigem(RG_Origem->Value()); }

void TituloPagarAbaCabecalho::MostraEmissaoENotas(const std::string& origem)
{
    // The issue date label and the invoice tab go together: both are shown for origins M, T and A
    // and hidden for any other value, including an empty one.
    const bool nota = origem == "M" || origem == "T" || origem == "A";
    Label_Emissao->SetVisible(nota);
    notas_.TS_NotaEntrada->SetTabVisible(nota);
}

void TituloPagarAbaCabecalho::MostraPorOrigem(const std::string& origem)
{
    MostraEmissaoENotas(origem);
    notas_.MostraCompensacao(origem == "A");
    // Contract controls need origin T and no exchange contract on the title. With CONTRATO_CAMBIO
    // at 0 they appear; with 15 they are hidden even though the origin is still T.
    const bool contrato = origem == "T" && Numero(c.Titulo().FieldByName("CONTRATO_CAMBIO").AsVariant()) == 0;
    for (ui::TControl* c : std::initializer_list<ui::TControl*> {Label_Contrato, DBEdit18, B_Contrato})
        c->SetVisible(contrato);
    // The document field and the enrolment search belong to origin C alone, so they are never
    // shown together with the contract.
    const bool documento = origem == "C";
    for (ui::TControl* c : std::initializer_list<ui::TControl*> {Label_Documento, dbdtDocumento, b_Matricula})
        c->SetVisible(documento);
}

void TituloPagarAbaCabecalho::regraEmpresa()
{
    // With the setting at 1 the company can be neither typed nor searched. Any other value opens
    // the field and its button again, so this method overwrites whatever enabled state was set
    // before it.
    const bool replicacao = Numero(ValorConfiguracao("utiliza_replicacao_dados")) == 1;
    DBEdit20->SetEnabled(!replicacao);
    DBEdit20->SetReadOnly(replicacao);
    b_Empresa->SetEnabled(!replicacao);
}

void TituloPagarAbaCabecalho::RG_OrigemClick(ui::Component*)
{
    db::Query& t = c.Titulo();
    const int posicao = RG_Origem->ItemIndex();
    const bool editavel = t.InEditMode();
    // The cases go by the position in the radio group, so reordering its items changes their
    // meaning. Only position 0 writes the origin into the title here.
    switch (posicao) {
    case 0:
        notas_.TS_NotaEntrada->SetTabVisible(true);
        DBEdit20->SetEnabled(false);
        if (editavel)
            t.FieldByName("ORIGEM").SetAsString("M");
        break;
    case 4:
        notas_.TS_NotaEntrada->SetTabVisible(false);
        DBEdit20->SetEnabled(true);
        break;
    case 1:
    case 2:
        notas_.TS_NotaEntrada->SetTabVisible(true);
        DBEdit20->SetEnabled(false);
        break;
    default:
        notas_.TS_NotaEntrada->SetTabVisible(false);
        DBEdit20->SetEnabled(true);
        break;
    }
    // Runs after the switch on purpose of order: while the title is in edit, the replication
    // setting has the last word on the company field, and outside edit the state chosen by the
    // switch stands.
    if (editavel)
        regraEmpresa();
    // The colours are taken from the enabled state, so this has to follow both the switch and
    // regraEmpresa.
    for (ui::TWinControl* c : std::initializer_list<ui::TWinControl*> {DBEdit2, DBEdit20})
        c->SetColor(c->Enabled() ? ui::clWindow : ui::clBtnFace);
    LocalCobrancaPadrao();
    // The position is tested first because TemNotasEntrada reopens the invoice query. Positions 0
    // to 2 therefore never ask the question or cause that read.
    if (posicao > 2 && TemNotasEntrada()) {
        if (ui::MessageDlg("As notas relacionadas ao título serão excluidas!\rConfirma a exclusão?",
                           ui::MsgDlgType::Warning, ui::mbYes | ui::mbNo) == ui::mrYes) {
            // The links go with the title's save (a discarded change keeps them).
            editaTitulo();
            t.FieldByName("ORIGEM").SetAsString(RG_Origem->Value());
            t.FieldByName("SEQUENCIAL_NOTA_ENTRADA").Clear();
            // From here on TemNotasEntrada answers false, so a second change of origin does not
            // ask again. The flag is set before the invoices are reopened, so the reopening
            // already sees it.
            notas_.desvinculaNotas = true;
            notas_.ReabreNotasEntrada();
        } else {
            // On a refusal the group returns to the position stored by RG_OrigemEnter. The
            // controls are then shown again for that origin, since they may already have been
            // switched to the rejected one.
            RG_Origem->SetItemIndex(oldOrigem_);
            MostraPorOrigem(RG_Origem->Value());
            RG_Origem->Invalidate();
            focaSePuder(RG_Origem);
        }
    }
}

void TituloPagarAbaCabecalho::RG_OrigemExit(ui::Component*)
{
    // The condition is the one under which MostraPorOrigem shows the contract field, so the user
    // goes from the origin straight to the contract.
    if (RG_Origem->Value() == "T" && Numero(c.Titulo().FieldByName("CONTRATO_CAMBIO").AsVariant()) == 0)
        focaSePuder(DBEdit18);
}

bool TituloPagarAbaCabecalho::TemNotasEntrada()
{
    // Once the user has agreed to drop the links they count as gone, although the rows are still
    // in the database until the save.
    if (notas_.desvinculaNotas)
        return false;
    // The query is reread before it is tested, so the answer is based on the current links and not
    // on what the tab last displayed.
    notas_.ReabreNotasEntrada();
    return !notas_.Q_NotaEntrada.IsEmpty();
}

void TituloPagarAbaCabecalho::DesvinculaNotasNaGravacao()
{
    // Without the user's confirmation in RG_OrigemClick this does nothing. The flag is only read
    // here, not reset, so whoever runs the save has to deal with it.
    if (!notas_.desvinculaNotas)
        return;
    const Variant chave = c.Titulo().FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant();
    // The link is stored in two places, as a column on the title and as due date rows of the
    // invoice, and both are removed by the title's key.
    ExecutaSQL(
        "UPDATE ZEPTA_FIN.TITULO_PAGAR SET SEQUENCIAL_NOTA_ENTRADA = NULL WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE",
        {{"CHAVE", chave}});
    ExecutaSQL("DELETE FROM ZEPTA_MAT.VENCIMENTOS_NOTA WHERE SEQUENCIAL_TITULO_PAGAR = :CHAVE", {{"CHAVE", chave}});
}

// ---- bank and currency ----

void TituloPagarAbaCabecalho::DBEdit10Exit(ui::Component*)
{
    db::Query& t = c.Titulo();
    if (!t.InEditMode())
        return;
    // The bank's name is looked up again each time the field is left in edit mode, so the name
    // shown follows the code on the title.
    t.FieldByName("NOME_BANCO")
        .SetValue(BuscaCampo("ZEPTA_FIN.BANCO", "NOME", "CODIGO_BANCO", t.FieldByName("CODIGO_BANCO").AsVariant()));
}

void TituloPagarAbaCabecalho::DBEdit4Exit(ui::Component*)
{
    db::Query& t = c.Titulo();
    if (t.InEditMode()) {
        if (!sys::trim(DBEdit4->Text()).empty()) {
            t.FieldByName("DESCRICAO_INDICE")
                .SetValue(BuscaCampo("ZEPTA_FIN.INDICE", "DESCRICAO", "CODIGO_INDICE",
                                     t.FieldByName("CODIGO_INDICE").AsVariant()));
        } else {
            // An empty currency only warns and moves the focus back. There is no return, so the
            // formats, the quotation and the panels below are still updated.
            ui::MessageDlg("Moeda Inválida", ui::MsgDlgType::Warning, ui::mbOK);
            focaSePuder(DBEdit4);
        }
        // The charge fields take over the display format of the title's value, so these amounts
        // are shown in the same way as the value itself.
        const std::string formato = t.FieldByName("VALOR").DisplayFormat();
        for (const char* c : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO"})
            t.FieldByName(c).SetDisplayFormat(formato);
    }
    const double indice = Numero(t.FieldByName("CODIGO_INDICE").AsVariant());
    // A quotation is shown only for a currency that is filled in and is neither the national nor
    // the first foreign one. If those settings are 1 and 2, index 5 shows it, while 1, 2 and null
    // hide it.
    const bool cotacao = !t.FieldByName("CODIGO_INDICE").IsNull() &&
        indice != Numero(ValorConfiguracao("MOEDA_NACIONAL")) &&
        indice != Numero(ValorConfiguracao("MOEDA_ESTRANGEIRA1"));
    if (cotacao) {
        // The database builds the finished text: today's date, a dash and the index with three
        // decimals. An index of 5.4321 becomes 5.432, with the decimal sign of the database
        // session.
        const Variant dia = ValorSQL("SELECT /*PRG #4044*/ trunc(sysdate) || ' - ' ||"
                                     " TO_CHAR(zepta_fin.valor_indice(:codigo_indice,TRUNC(SYSDATE)),'FM9990D000')"
                                     " Cotacao_Dia From dual",
                                     {{"codigo_indice", t.FieldByName("CODIGO_INDICE").AsVariant()}});
        t.FieldByName("COTACAO_DIA").SetValue(dia);
    }
    Label_CotacaoDia->SetVisible(cotacao);
    DBText_CotacaoDia->SetVisible(cotacao);
    // These two calls sit outside the edit test, so the panels also follow the currency when the
    // title is only being looked at.
    MostraFechamentoCambio();
    mostraPaineisMoeda_();
}

void TituloPagarAbaCabecalho::MostraFechamentoCambio()
{
    db::Query& t = c.Titulo();
    bool mostra = false;
    // An error while reading the setting, or a setting without a value, leaves the panel hidden
    // and does not disturb the handler that called this method.
    try {
        const Variant nacional = ValorConfiguracao("moeda_nacional");
        mostra = !nacional.isNull() && Numero(t.FieldByName("CODIGO_INDICE").AsVariant()) != nacional.asNumber();
    } catch (const std::exception&) {
        mostra = false;
    }
    pnlFechamentoCambio->SetVisible(mostra);
    // Clearing makes sense only when the panel is hidden and the title may be changed, through
    // either the form's edit mode or the query's own.
    if (mostra || (!c.ModoEdicao && !t.InEditMode()))
        return;
    if (t.FieldByName("DATA_FECHAMENTO_CAMBIO").IsNull() &&
        Numero(t.FieldByName("VALOR_FECHAMENTO_CAMBIO").AsVariant()) == 0)
        return; // nothing to clear: the row is not put into edit for nothing
    // A hidden panel must not leave values behind. If a title with an exchange value of 500 is
    // switched to the national currency, its date is emptied and the value becomes 0.
    editaTitulo();
    t.FieldByName("DATA_FECHAMENTO_CAMBIO").Clear();
    t.FieldByName("VALOR_FECHAMENTO_CAMBIO").SetAsFloat(0);
}

// ---- dates ----

void TituloPagarAbaCabecalho::DBDateEdit2Exit(ui::Component*)
{
    db::Query& t = c.Titulo();
    // The original due date is only a suggestion: it is copied when the due date is still empty
    // and its field can be reached, so a date already entered is not overwritten.
    if (DBDateEdit3->CanFocus() && t.FieldByName("DATA_VENCIMENTO").IsNull() &&
        !t.FieldByName("DATA_VENCIMENTO_ORIGINAL").IsNull()) {
        editaTitulo();
        t.FieldByName("DATA_VENCIMENTO").SetValue(t.FieldByName("DATA_VENCIMENTO_ORIGINAL").AsVariant());
    }
}

void TituloPagarAbaCabecalho::recusaDataDesconto()
{
    ui::MessageDlg("ATENÇÃO: A Data Limite para o Desconto não pode ser maior que a Data de Vencimento do Título!",
                   ui::MsgDlgType::Information, ui::mbOK);
    // DBDateEdit4Exit gets here without having checked edit mode, so the title is put into edit
    // before the date is cleared.
    editaTitulo();
    c.Titulo().FieldByName("DATA_DESCONTO").Clear();
    focaSePuder(DBDateEdit4);
}

void TituloPagarAbaCabecalho::DBDateEdit3Exit(ui::Component*)
{
    db::Query& t = c.Titulo();
    if (!t.InEditMode())
        return;
    const auto vencimento = dataDe(t.FieldByName("DATA_VENCIMENTO"));
    // This has to stand before the comparison below, which dereferences the due date and so
    // depends on a missing one being refused here.
    RecusaSe(VerificaVencimentoInformado(vencimento.has_value()), &c.Dono);
    const auto desconto = dataDe(t.FieldByName("DATA_DESCONTO"));
    // The comparison is strict, so a discount limit on the due date itself is accepted. A hidden
    // discount date is not checked.
    if (DBDateEdit4->Visible() && desconto && *vencimento < *desconto)
        recusaDataDesconto();
}

void TituloPagarAbaCabecalho::DBDateEdit4Exit(ui::Component*)
{
    db::Query& t = c.Titulo();
    const auto vencimento = dataDe(t.FieldByName("DATA_VENCIMENTO"));
    const auto desconto = dataDe(t.FieldByName("DATA_DESCONTO"));
    // An empty date counts as the earliest one.
    if (desconto && (!vencimento || *vencimento < *desconto))
        recusaDataDesconto();
    // Comes last so that the net value is worked out with the discount date as it stands after a
    // possible clearing.
    Calcula_Valor_Liquido();
}

// ---- value, charges, discounts ----

void TituloPagarAbaCabecalho::DBEdit7Exit(ui::Component*)
{
    db::Query& t = c.Titulo();
    // Order matters: the costs are generated first, then the fine and the late interest are worked
    // out again from their percentages on the new value, and the amounts of a new title come last.
    // The two handlers ignore their sender, so nullptr is enough.
    geraCustos_();
    dbMultaPercExit(nullptr);
    dbMoraPercExit(nullptr);
    ValoresDoTituloNovo();
}

void TituloPagarAbaCabecalho::ValoresDoTituloNovo()
{
    db::Query& t = c.Titulo();
    // Only a title being inserted gets its opening amounts from here. On a saved title the method
    // changes nothing, so later edits of the value don't reset its total or open amount.
    if (t.State() != db::DataSetState::Insert)
        return;
    const Variant indice = t.FieldByName("CODIGO_INDICE").AsVariant();
    // Today comes from the server, so a wrong clock on the workstation does not pick another day's
    // index.
    const Variant hoje = Variant::date(sys::dateOf(DataHoraServidor()));
    // A missing index is handed over as an empty optional, not as 0, so IndiceHojeOuUm can tell
    // "no quotation" from a real number.
    const double r = IndiceHojeOuUm([&]() -> std::optional<double> {
        const Variant v =
            ValorSQL("SELECT ZEPTA_FIN.VALOR_INDICE(:INDICE, :DATA) FROM DUAL", {{"INDICE", indice}, {"DATA", hoje}});
        if (v.isNull())
            return std::nullopt;
        return v.asNumber();
    }());
    const double valor = t.FieldByName("VALOR").AsFloat();
    // The namespace is needed here: inside the class the plain name would find this method instead
    // of the free function that does the calculation.
    const ValoresMoeda v = payables::ValoresDoTituloNovo(valor, Numero(indice), r);
    t.FieldByName("VALOR_TOTAL").SetAsFloat(v.ValorTotal);
    t.FieldByName("VALOR_TITULO").SetAsFloat(v.ValorTitulo);
    t.FieldByName("VALOR_ATUALIZADO").SetAsFloat(v.ValorAtualizado);
    t.FieldByName("VALOR_ABERTO").SetAsFloat(v.ValorAberto);
    db::Query cotacao;
    // Origin T keeps the exchange value already on the title, while any other origin takes the
    // index. COTACAO_HOJE receives the index in both cases.
    PreparaConsulta(cotacao, "Q_Cotacao",
                    "SELECT DECODE(:ORIGEM, 'T', :VALOR, ZEPTA_FIN.VALOR_INDICE(:CODIGO_INDICE, :HOJE)) VALOR_CAMBIO,"
                    " ZEPTA_FIN.VALOR_INDICE(:CODIGO_INDICE, :HOJE) COTACAO_HOJE FROM DUAL");
    cotacao.ParamByName("ORIGEM").SetAsString(RG_Origem->Value());
    cotacao.ParamByName("VALOR").SetValue(t.FieldByName("VALOR_CAMBIO").AsVariant());
    // Despite its name, this parameter carries the title's issue date without the time, or null if
    // none is entered, so the two quotations are those of the issue day.
    cotacao.ParamByName("HOJE").SetValue(t.FieldByName("DATA_EMISSAO").IsNull()
                                             ? Variant()
                                             : Variant::date(sys::dateOf(t.FieldByName("DATA_EMISSAO").AsDateTime())));
    cotacao.ParamByName("CODIGO_INDICE").SetValue(indice);
    cotacao.Open();
    t.FieldByName("VALOR_CAMBIO").SetValue(cotacao.FieldByName("VALOR_CAMBIO").AsVariant());
    t.FieldByName("COTACAO_HOJE").SetValue(cotacao.FieldByName("COTACAO_HOJE").AsVariant());
}

Encargos TituloPagarAbaCabecalho::leEncargos()
{
    // Takes all the amounts at once, so a calculation works on one consistent copy and
    // escreveEncargos can later compare it with the result.
    const db::Query& t = c.Titulo();
    Encargos e;
    e.Valor = Numero(t.FieldByName("VALOR").AsVariant());
    e.JurosMulta = Numero(t.FieldByName("JUROS_MULTA").AsVariant());
    e.Multa = Numero(t.FieldByName("MULTA").AsVariant());
    e.JurosMora = Numero(t.FieldByName("JUROS_MORA").AsVariant());
    e.MoraDiaria = Numero(t.FieldByName("MORA_DIARIA").AsVariant());
    e.ValorJuros = Numero(t.FieldByName("VALOR_JUROS").AsVariant());
    return e;
}

void TituloPagarAbaCabecalho::escreveEncargos(const Encargos& antes, const Encargos& depois)
{
    db::Query& t = c.Titulo();
    // Only amounts that differ are written. If a calculation raises the fine from 0 to 20 and
    // leaves the rest alone, MULTA is the one field touched. The value and the fine's percentage
    // are inputs and are never written back.
    const auto escreve = [&](const char* coluna, double a, double d) {
        if (a != d)
            t.FieldByName(coluna).SetAsFloat(d);
    };
    escreve("MULTA", antes.Multa, depois.Multa);
    escreve("MORA_DIARIA", antes.MoraDiaria, depois.MoraDiaria);
    escreve("JUROS_MORA", antes.JurosMora, depois.JurosMora);
    escreve("VALOR_JUROS", antes.ValorJuros, depois.ValorJuros);
}

void TituloPagarAbaCabecalho::dbMultaPercExit(ui::Component*)
{
    // The test guards the writing of the fine; the call after it can stay outside because
    // Calcula_Valor_Liquido makes the same check itself.
    if (c.Titulo().InEditMode()) {
        const Encargos e = leEncargos();
        escreveEncargos(e, AplicaMultaPercentual(e));
    }
    Calcula_Valor_Liquido();
}

void TituloPagarAbaCabecalho::dbMoraPercExit(ui::Component*)
{
    if (!c.Titulo().InEditMode())
        return;
    // The same snapshot serves as input and as the "before" side of the comparison, so it must be
    // taken before anything is written.
    const Encargos e = leEncargos();
    escreveEncargos(e, AplicaMoraPercentual(e));
    Calcula_Valor_Liquido();
}

void TituloPagarAbaCabecalho::DBEdit12Exit(ui::Component*)
{
    if (!c.Titulo().InEditMode())
        return;
    // Same pattern as the percentages: read, calculate, write the differences. The net value
    // follows at the end because it reads the interest back from the title.
    const Encargos e = leEncargos();
    escreveEncargos(e, AplicaJuros(e));
    Calcula_Valor_Liquido();
}

// The daily charge was typed directly, so no other charge is derived from it and only the net
// value has to follow.
void TituloPagarAbaCabecalho::DBEdit9Exit(ui::Component*) { Calcula_Valor_Liquido(); }

void TituloPagarAbaCabecalho::dbEdtTaxaBoletoExit(ui::Component*)
{
    if (c.Titulo().InEditMode() && Numero(c.Titulo().FieldByName("TAXA_BOLETO").AsVariant()) != 0)
        Calcula_Valor_Liquido();
}

void TituloPagarAbaCabecalho::habilitaDataDesconto(bool desconto, ui::TWinControl* foco)
{
    db::Query& t = c.Titulo();
    // A discount with a limit date and a daily discount exclude each other. This branch opens the
    // date and sets the daily discount to 0, but only if it was not 0 already, which avoids a
    // needless write.
    if (desconto) {
        DBDateEdit4->SetEnabled(true);
        DBDateEdit4->SetColor(ui::clWindow);
        if (Numero(t.FieldByName("DESCONTO_DIARIO").AsVariant()) != 0)
            t.FieldByName("DESCONTO_DIARIO").SetAsFloat(0);
        focaSePuder(foco);
    } else {
        // Without a discount the limit date has no purpose: it is emptied, then locked, and the
        // focus moves to the daily discount as the remaining choice.
        if (!t.FieldByName("DATA_DESCONTO").IsNull())
            t.FieldByName("DATA_DESCONTO").Clear();
        DBDateEdit4->SetEnabled(false);
        focaSePuder(DBEdit16);
    }
}

void TituloPagarAbaCabecalho::WimbelDBCalcEdit4Exit(ui::Component*)
{
    db::Query& t = c.Titulo();
    if (!t.InEditMode())
        return;
    const bool desconto = Numero(t.FieldByName("DESCONTO").AsVariant()) != 0;
    // The type box is enabled before habilitaDataDesconto tries to focus it, because a disabled
    // control can't take the focus.
    DBComboBox1->SetEnabled(desconto);
    DBComboBox1->SetColor(desconto ? ui::clWindow : ui::clMenu);
    habilitaDataDesconto(desconto, DBComboBox1);
    Calcula_Valor_Liquido();
}

void TituloPagarAbaCabecalho::DBComboBox1Exit(ui::Component*)
{
    db::Query& t = c.Titulo();
    if (!t.InEditMode())
        return;
    // Applies the same rule again after the type is chosen, this time sending the focus on to the
    // limit date.
    habilitaDataDesconto(Numero(t.FieldByName("DESCONTO").AsVariant()) != 0, DBDateEdit4);
    Calcula_Valor_Liquido();
}

void TituloPagarAbaCabecalho::DBEdit16Exit(ui::Component*)
{
    db::Query& t = c.Titulo();
    if (!t.InEditMode())
        return;
    // The field just left wins: with a discount of 50 and a daily discount of 2, the 50 becomes 0,
    // its limit date is emptied and the 2 stays.
    if (Numero(t.FieldByName("DESCONTO_DIARIO").AsVariant()) > 0 && Numero(t.FieldByName("DESCONTO").AsVariant()) > 0) {
        t.FieldByName("DESCONTO").SetAsFloat(0);
        t.FieldByName("DATA_DESCONTO").Clear();
    }
    Calcula_Valor_Liquido();
}

void TituloPagarAbaCabecalho::Calcula_Valor_Liquido()
{
    db::Query& t = c.Titulo();
    if (!t.InEditMode())
        return;
    // Only the key and today's date are sent to the database, so amounts typed but not yet saved
    // are not passed to this function.
    const Variant atualizado = ValorSQL("SELECT ZEPTA_FIN.PKG_TITULO_PAGAR.VALOR_ATUALIZADO(:CHAVE, TRUNC(SYSDATE))"
                                        " valor_atualizado FROM DUAL",
                                        {{"CHAVE", t.FieldByName("SEQUENCIAL_TITULO_PAGAR").AsVariant()}});
    t.FieldByName("VALOR_ATUALIZADO").SetValue(atualizado);
    // The net value, in contrast, is worked out from the fields as they stand on the title now,
    // unsaved entries included, so each handler must write its own changes before calling this
    // method.
    EntradaValorLiquido e;
    // A title counts as settled as soon as it has a settlement date, whatever its amounts are.
    e.Liquidado = !t.FieldByName("DATA_BAIXA").IsNull();
    e.Valor = Numero(t.FieldByName("VALOR").AsVariant());
    e.Abatimento = Numero(t.FieldByName("ABATIMENTO").AsVariant());
    e.VencimentoOriginal = dataDe(t.FieldByName("DATA_VENCIMENTO_ORIGINAL"));
    e.Multa = Numero(t.FieldByName("MULTA").AsVariant());
    e.MoraDiaria = Numero(t.FieldByName("MORA_DIARIA").AsVariant());
    e.ValorJuros = Numero(t.FieldByName("VALOR_JUROS").AsVariant());
    e.DataDesconto = dataDe(t.FieldByName("DATA_DESCONTO"));
    e.Desconto = Numero(t.FieldByName("DESCONTO").AsVariant());
    e.TipoDesconto = t.FieldByName("DESC_TIPO_DESCONTO").AsString();
    e.DescontoDiario = Numero(t.FieldByName("DESCONTO_DIARIO").AsVariant());
    e.TaxaBoleto = Numero(t.FieldByName("TAXA_BOLETO").AsVariant());
    // Today is taken here from the program's clock without the time of day, to match the dates
    // above, which dataDe has also cut to whole days.
    e.Hoje = sys::dateOf(sys::Clock::now());
    t.FieldByName("VALOR_LIQUIDO").SetAsFloat(ValorLiquidoCalculado(e));
}

} // namespace zepta::payables

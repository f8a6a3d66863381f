#include "module/payables/titles/TituloPagarAbaPartes.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_HabilitaControles.h"
#include "module/common/U_Recusa.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/payables/titles/TituloPagarCabecalhoRegras.h"
#include "module/payables/titles/TituloPagarCampos.h"
#include "module/payables/titles/TituloPagarSql.h"

#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/Query.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <stdexcept>
#include <utility>

namespace zepta::payables {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

namespace {

const char* const kEmpresas =
    "select /*PRG #4044*/ codigo_empresa \"Código Empresa\", razao_social \"Razão Social\""
    " from zepta_fis.empresa where codigo_empresa in (select * from zepta.empresas_permitidas)";

const char* const kEspecies = "SELECT /*PRG #4044*/ E.DESCRICAO \"Descrição\", E.CODIGO_ESPECIE \"Código\""
                              " FROM ZEPTA_FIN.ESPECIE_TITULO E WHERE EXISTS (SELECT 1"
                              " FROM ZEPTA_FIN.ESPECIE_TITULO_USUARIO U"
                              " WHERE U.ID_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO AND U.USUARIO = :USUARIO)"
                              " ORDER BY E.DESCRICAO";

const char* const kFornecedores =
    "SELECT /*PRG #4044*/ F.RAZAO_SOCIAL \"Nome\", F.CODIGO_FORNECEDOR \"Código\", F.CGC \"CNPJ\","
    " F.NOME_FANTASIA \"Nome Fantasia\" FROM ZEPTA_MAT.FORNECEDOR F"
    " WHERE F.SITUACAO = 'A' AND F.ID_ENTIDADE IN (SELECT V.ID_ENTIDADE FROM ZEPTA_VEN.V_ENTIDADE V)";

const char* const kContratos =
    "SELECT /*PRG #4044*/ C.CODIGO_EMPRESA \"Empresa\", C.ID_CONTRATO \"Contrato\", F.RAZAO_SOCIAL \"Fornecedor\","
    " C.DATA_EMISSAO \"Emissão\", C.DATA_VENCIMENTO \"Vencimento\", C.VALOR \"Valor\""
    " FROM ZEPTA_FIN.CONTRATO C, ZEPTA_FIN.TIPO_CONTRATO T, ZEPTA_MAT.FORNECEDOR F"
    " WHERE T.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO AND T.TIPO IN ('FO', 'DP', 'CG')"
    " AND NVL(C.CODIGO_FORNECEDOR, T.CODIGO_FORNECEDOR_TIT) = :FORNECEDOR"
    " AND F.CODIGO_FORNECEDOR(+) = NVL(C.CODIGO_FORNECEDOR, T.CODIGO_FORNECEDOR_TIT)"
    " ORDER BY C.ID_CONTRATO";

const char* const kMatriculas =
    "SELECT /*PRG #4044*/ M.NUMERO_MATRICULA \"Matricula\", S.ANO \"Ano\", C.ID_CURSO \"Código\", M.ALUNO \"Aluno\","
    " M.SITUACAO \"Situação\" FROM ZEPTA_ACAD.MATRICULA M, ZEPTA_ACAD.SERIE S, ZEPTA_ACAD.CURSO C"
    " WHERE S.ID_SERIE = M.ID_SERIE AND C.ID_CURSO = S.ID_CURSO AND C.CODIGO_EMPRESA = :EMPRESA"
    " ORDER BY M.ALUNO, S.ANO";

} // namespace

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

std::optional<Recusa> VerificaContratoDoFornecedor(bool doFornecedor)
{
    if (doFornecedor)
        return std::nullopt;
    return Recusa {.Mensagem = "Este contrato não pertence a este fornecedor !",
                   .Tipo = ui::MsgDlgType::Warning,
                   .Foco = "DBEdit18"};
}

TituloPagarAbaPartes::TituloPagarAbaPartes(const ContextoAbaTitulo& contexto, std::function<std::string()> origem)
    : c(contexto)
    , origem_(std::move(origem))
{
}

// ---- the rows ----

// The header above the tabs: key, local, company, species and number, supplier, contract and
// document.
ui::table::Table TituloPagarAbaPartes::linhasPartes()
{
    using namespace ui::table;
    using A = TituloPagarAbaPartes;
    const ui::Key f3 = ui::VK_F3;
    return {
        {New(pnlCabecalho, forms::PainelSemBorda), "pnlCabecalho", "", "", "", Line()},
        {New(Label_Chave), "Label_Chave", "pnlCabecalho", "Chave", "", ui::table::Caption()},
        {New(DBText_Chave, forms::TextoDe("SEQUENCIAL_TITULO_PAGAR")), "DBText_Chave", "pnlCabecalho", "", "",
         Editor(10)},
        {New(Label_Local), "Label_Local", "pnlCabecalho", "Local", "", ui::table::Caption()},
        {Group(), "grpLocal", "pnlCabecalho", "", "", Editor()},
        {New(DBEdit13, forms::Campo("CODIGO_EMPRESA_LOCAL")), "DBEdit13", "grpLocal", "", "", Beside(6),
         Exit(*this, &A::DBEdit13Exit)},
        {New(B_Local, forms::BotaoLupa), "B_Local", "grpLocal", "", "Pesquisa Locais de Cobrança", Beside(),
         On(*this, &A::B_LocalClick)},
        {New(DBText_Local, forms::TextoDe("RAZAO_SOCIAL_LOCAL")), "DBText_Local", "grpLocal", "", "", Beside(40)},
        {Spring(), "", "grpLocal", "", "", Beside()},
        {New(Label_Empresa), "Label_Empresa", "pnlCabecalho", "Empresa", "", ui::table::Caption()},
        {Group(), "grpEmpresa", "pnlCabecalho", "", "", Editor()},
        {New(DBEdit20, forms::Campo("CODIGO_EMPRESA")), "DBEdit20", "grpEmpresa", "", "", Beside(6),
         Exit(*this, &A::DBEdit20Exit)},
        {New(b_Empresa, forms::BotaoLupa), "b_Empresa", "grpEmpresa", "", "Pesquisa Empresas", Beside(),
         On(*this, &A::b_EmpresaClick)},
        {New(DBText_Empresa, forms::TextoDe("RAZAO_SOCIAL_EMPRESA")), "DBText_Empresa", "grpEmpresa", "", "",
         Beside(40)},
        {Spring(), "", "grpEmpresa", "", "", Beside()},
        {New(Label_Especie), "Label_Especie", "pnlCabecalho", "Espécie", "", ui::table::Caption()},
        {Group(), "grpEspecie", "pnlCabecalho", "", "", Editor()},
        {New(DBEdit15, forms::Campo("CODIGO_ESPECIE")), "DBEdit15", "grpEspecie", "", "", Beside(6),
         Exit(*this, &A::DBEdit15Exit)},
        {New(B_Especie, forms::BotaoLupa), "B_Especie", "grpEspecie", "", "Pesquisa Espécies de Título", Beside(),
         On(*this, &A::B_EspecieClick)},
        {New(DBText_Especie, forms::TextoDe("DESCRICAO_ESPECIE_TITULO")), "DBText_Especie", "grpEspecie", "", "",
         Beside(30)},
        {New(Label_Numero), "Label_Numero", "grpEspecie", "Número", "", Beside()},
        {New(DBEdit1, forms::Campo("NUMERO_TITULO")), "DBEdit1", "grpEspecie", "", "", Beside(14),
         Exit(*this, &A::DBEdit1Exit)},
        {Spring(), "", "grpEspecie", "", "", Beside()},
        {New(Label_Fornecedor), "Label_Fornecedor", "pnlCabecalho", "Fornecedor", "", ui::table::Caption()},
        {Group(), "grpFornecedor", "pnlCabecalho", "", "", Editor()},
        {New(DBEdit2, forms::Campo("CODIGO_FORNECEDOR")), "DBEdit2", "grpFornecedor", "", "", Beside(8),
         Exit(*this, &A::DBEdit2Exit)},
        {New(b_Fornecedor, forms::BotaoLupa), "b_Fornecedor", "grpFornecedor", "", "Pesquisa Fornecedores", Beside(),
         On(*this, &A::b_FornecedorClick)},
        {New(DBText_Fornecedor, forms::TextoDe("RAZAO_SOCIAL_FORNECEDOR")), "DBText_Fornecedor", "grpFornecedor", "",
         "", Beside(36)},
        {New(Label_Cnpj), "Label_Cnpj", "grpFornecedor", "CNPJ", "", Beside()},
        {New(DBText_Cnpj, forms::TextoDe("CGC_FORNECEDOR")), "DBText_Cnpj", "grpFornecedor", "", "", Beside(18)},
        {Spring(), "", "grpFornecedor", "", "", Beside()},
        {New(Label_Contrato), "Label_Contrato", "pnlCabecalho", "Contrato", "", ui::table::Caption()},
        {Group(), "grpContrato", "pnlCabecalho", "", "", Editor()},
        {New(DBEdit18, forms::Campo("ID_CONTRATO")), "DBEdit18", "grpContrato", "", "", Beside(8),
         Exit(*this, &A::DBEdit18Exit)},
        {New(B_Contrato, forms::BotaoLupa), "B_Contrato", "grpContrato", "", "Pesquisa Contratos", Beside(),
         On(*this, &A::B_ContratoClick)},
        {Spring(), "", "grpContrato", "", "", Beside()},
        {New(Label_Documento), "Label_Documento", "pnlCabecalho", "Documento", "", ui::table::Caption()},
        {Group(), "grpDocumento", "pnlCabecalho", "", "", Editor()},
        {New(dbdtDocumento, forms::Campo("DOCUMENTO")), "dbdtDocumento", "grpDocumento", "", "", Beside(10)},
        {New(b_Matricula, forms::BotaoLupa), "b_Matricula", "grpDocumento", "", "Pesquisa Matrículas", Beside(),
         On(*this, &A::b_MatriculaClick)},
        {Spring(), "", "grpDocumento", "", "", Beside()},
        // F3 in a field clicks its search button (a disabled button's click does nothing).
        Bind("DBEdit13", KeyClicks(f3, "B_Local")),
        Bind("DBEdit20", KeyClicks(f3, "b_Empresa")),
        Bind("DBEdit15", KeyClicks(f3, "B_Especie")),
        Bind("DBEdit2", KeyClicks(f3, "b_Fornecedor")),
        Bind("DBEdit18", KeyClicks(f3, "B_Contrato")),
        Bind("dbdtDocumento", KeyClicks(f3, "b_Matricula")),
    };
}

// ---- after the build ----

void TituloPagarAbaPartes::criaPartes()
{
    // The contract and the enrolment show for their origins only (the origin's MostraPorOrigem).
    for (ui::TControl* c : std::initializer_list<ui::TControl*> {DBEdit18, Label_Contrato, B_Contrato, dbdtDocumento,
                                                                 Label_Documento, b_Matricula})
        c->SetVisible(false);
}

// ---- the searches ----

void TituloPagarAbaPartes::B_LocalClick(ui::Component*)
{
    PesquisaNoCampo(c.Titulo(), B_Local, DBEdit13, kEmpresas, 1, 2, {}, true);
}

void TituloPagarAbaPartes::b_EmpresaClick(ui::Component*)
{
    PesquisaNoCampo(c.Titulo(), b_Empresa, DBEdit20, kEmpresas, 1, 2, {}, true);
}

void TituloPagarAbaPartes::B_EspecieClick(ui::Component*)
{
    PesquisaAntigaNoCampo(c.Titulo(), B_Especie, DBEdit15, kEspecies, false,
                          {{"USUARIO", Variant(sys::upperCase(sys::trim(UsuarioBanco())))}});
}

void TituloPagarAbaPartes::b_FornecedorClick(ui::Component*)
{
    PesquisaNoCampo(c.Titulo(), b_Fornecedor, DBEdit2, kFornecedores, 2, 1, {}, true);
}

void TituloPagarAbaPartes::B_ContratoClick(ui::Component*)
{
    PesquisaNoCampo(c.Titulo(), B_Contrato, DBEdit18, kContratos, 2, 1,
                    {{"FORNECEDOR", Variant(Numero(c.Titulo().FieldByName("CODIGO_FORNECEDOR").AsVariant()))}}, false);
}

void TituloPagarAbaPartes::b_MatriculaClick(ui::Component*)
{
    PesquisaNoCampo(c.Titulo(), b_Matricula, dbdtDocumento, kMatriculas, 1, 1,
                    {{"EMPRESA", Variant(Numero(c.Titulo().FieldByName("CODIGO_EMPRESA").AsVariant()))}}, false);
}

// ---- companies ----

void TituloPagarAbaPartes::VerificaEmpresaPermitida(const Variant& codigo, ui::TWinControl* campo)
{
    const Variant achou = ValorSQL("select codigo_empresa from zepta.empresas_permitidas where codigo_empresa = "
                                   ":codigo_empresa",
                                   {{"codigo_empresa", codigo}});
    if (achou.isNull()) {
        FocaSePuder(campo);
        throw std::runtime_error("Empresa não permitida!");
    }
}

void TituloPagarAbaPartes::LocalCobrancaPadrao()
{
    db::Query& t = c.Titulo();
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
        if (t.State() == db::DataSetState::Insert || Numero(t.FieldByName("CODIGO_EMPRESA_LOCAL").AsVariant()) == 0) {
            c.EditaTitulo();
            t.FieldByName("CODIGO_EMPRESA_LOCAL").SetValue(q.Fields(0).AsVariant());
            t.FieldByName("RAZAO_SOCIAL_LOCAL").SetValue(q.Fields(1).AsVariant());
        }
        DBEdit13->SetEnabled(false);
        DBEdit13->SetColor(ui::clMenu);
        B_Local->SetEnabled(false);
    } else {
        DBEdit13->SetEnabled(true);
        DBEdit13->SetColor(ui::clWindow);
        B_Local->SetEnabled(true);
    }
}

void TituloPagarAbaPartes::DBEdit13Exit(ui::Component*)
{
    db::Query& t = c.Titulo();
    if (sys::trim(DBEdit13->Text()).empty() || !t.InEditMode())
        return;
    const Variant codigo = t.FieldByName("CODIGO_EMPRESA_LOCAL").AsVariant();
    VerificaEmpresaPermitida(codigo, DBEdit13);
    t.FieldByName("RAZAO_SOCIAL_LOCAL")
        .SetValue(BuscaCampo("ZEPTA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", codigo));
}

void TituloPagarAbaPartes::DBEdit20Exit(ui::Component*)
{
    db::Query& t = c.Titulo();
    if (sys::trim(DBEdit20->Text()).empty() || !t.InEditMode())
        return;
    const Variant codigo = t.FieldByName("CODIGO_EMPRESA").AsVariant();
    VerificaEmpresaPermitida(codigo, DBEdit20);
    LocalCobrancaPadrao();
    t.FieldByName("RAZAO_SOCIAL_EMPRESA")
        .SetValue(BuscaCampo("ZEPTA_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", codigo));
}

// ---- species, number, supplier, contract ----

void TituloPagarAbaPartes::DBEdit15Exit(ui::Component*)
{
    db::Query& t = c.Titulo();
    if (!t.InEditMode())
        return;
    const std::string codigo = sys::trim(t.FieldByName("CODIGO_ESPECIE").AsString());
    Variant descricao;
    if (!codigo.empty())
        descricao =
            ValorSQL("SELECT /*PRG #4044*/ E.DESCRICAO FROM ZEPTA_FIN.ESPECIE_TITULO E"
                     " WHERE E.CODIGO_ESPECIE = :CODIGO AND EXISTS (SELECT 1"
                     " FROM ZEPTA_FIN.ESPECIE_TITULO_USUARIO U"
                     " WHERE U.ID_ESPECIE_TITULO = E.SEQUENCIAL_ESPECIE_TITULO AND U.USUARIO = :USUARIO)",
                     {{"CODIGO", Variant(codigo)}, {"USUARIO", Variant(sys::upperCase(sys::trim(UsuarioBanco())))}});
    const auto recusa = VerificaEspeciePermitida(!descricao.isNull() && !sys::trim(descricao.asText()).empty());
    if (recusa) {
        // The refused species is not kept.
        DBEdit15->SetText("");
        t.FieldByName("CODIGO_ESPECIE").Clear();
        t.FieldByName("DESCRICAO_ESPECIE_TITULO").Clear();
    }
    RecusaSe(recusa, &c.Dono);
    t.FieldByName("DESCRICAO_ESPECIE_TITULO").SetValue(descricao);
}

void TituloPagarAbaPartes::DBEdit1Exit(ui::Component*)
{
    db::Query& t = c.Titulo();
    if (!t.InEditMode())
        return;
    const std::string numero = t.FieldByName("NUMERO_TITULO").AsString();
    const std::string limpo = LimpaNumeroTitulo(numero);
    if (limpo != numero)
        t.FieldByName("NUMERO_TITULO").SetAsString(limpo);
}

void TituloPagarAbaPartes::DBEdit2Exit(ui::Component*)
{
    db::Query& t = c.Titulo();
    if (sys::trim(DBEdit2->Text()).empty() || !t.InEditMode())
        return;
    db::Query q;
    PreparaConsulta(q,
                    "SELECT /*PRG #4044*/ F.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL, F.CGC,"
                    " ZEPTA_MAT.SITUACAO_FORNECEDOR(F.CODIGO_FORNECEDOR) SITUACAO, F.TIPO_PESSOA, F.ID_ENTIDADE"
                    " FROM ZEPTA_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR = :CODIGO AND F.SITUACAO = 'A'");
    q.ParamByName("CODIGO").SetValue(t.FieldByName("CODIGO_FORNECEDOR").AsVariant());
    q.Open();
    if (q.IsEmpty()) {
        // The post refuses a title without a supplier's name.
        t.FieldByName("RAZAO_SOCIAL_FORNECEDOR").Clear();
        return;
    }
    t.FieldByName("RAZAO_SOCIAL_FORNECEDOR").SetValue(q.FieldByName("RAZAO_SOCIAL").AsVariant());
    t.FieldByName("CGC_FORNECEDOR").SetValue(q.FieldByName("CGC").AsVariant());
    t.FieldByName("TIPO_PESSOA_FORNECEDOR").SetValue(q.FieldByName("TIPO_PESSOA").AsVariant());
    RecusaSe(VerificaEntidadeAtiva(q.FieldByName("ID_ENTIDADE").IsNull() ||
                                   EntidadeAtiva(q.FieldByName("ID_ENTIDADE").AsFloat()) != 0),
             &c.Dono);
    if (q.FieldByName("SITUACAO").AsString() == "B")
        Recusar(Recusa {"Não é possível realizar esta operação com um fornecedor bloqueado", ui::MsgDlgType::Warning,
                        true, "DBEdit2", "Fornecedor bloqueado"},
                &c.Dono);
}

void TituloPagarAbaPartes::DBEdit18Exit(ui::Component*)
{
    db::Query& t = c.Titulo();
    if (origem_() != "T" || sys::trim(DBEdit18->Text()).empty())
        return;
    const Variant achou =
        ValorSQL("SELECT /*PRG #4044*/ C.ID_CONTRATO FROM ZEPTA_FIN.CONTRATO C, ZEPTA_FIN.TIPO_CONTRATO T"
                 " WHERE T.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO AND T.TIPO IN ('FO', 'DP', 'CG')"
                 " AND C.ID_CONTRATO = :p_id_contrato AND NVL(C.CODIGO_FORNECEDOR, :p_fornecedor) = :p_fornecedor",
                 {{"p_id_contrato", t.FieldByName("ID_CONTRATO").AsVariant()},
                  {"p_fornecedor", t.FieldByName("CODIGO_FORNECEDOR").AsVariant()}});
    RecusaSe(VerificaContratoDoFornecedor(!achou.isNull()), &c.Dono);
}

void TituloPagarAbaPartes::regraEmpresa()
{
    const bool replicacao = Numero(ValorConfiguracao("utiliza_replicacao_dados")) == 1;
    DBEdit20->SetEnabled(!replicacao);
    DBEdit20->SetReadOnly(replicacao);
    b_Empresa->SetEnabled(!replicacao);
}

} // namespace zepta::payables

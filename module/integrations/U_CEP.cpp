/*
 * Looks up postal codes through a web service and stores the confirmed ones in the finance tables.
 * Consulta takes one postal code, fills Dados from the first answer and calls SincronizaTabelas to
 * add the missing city and postal code. Pesquisa shows the window, where B_LocalizaClick loads the
 * in-memory dataset CDS with the matches for an address; after OK the current row goes through
 * Consulta again, so both ways end in the same recording step. Dados holds the last lookup and is
 * reset at the start of each one.
 */
#include "module/integrations/U_CEP.h"

#include "module/base/ConfiguracaoInstalacao.h"
#include "module/common/U_Consulta.h"
#include "module/common/U_FuncoesBanco.h"
#include "module/common/U_FuncoesSQL.h"
#include "module/forms/BarrasFerramentas.h"
#include "module/integrations/WS_CEP.h"
#include "platform/db/dataset/Query.h"
#include "platform/sys/Text.h"
#include "platform/ui/Application.h"

#include <stdexcept>

namespace zepta::integrations {

namespace ui = platform::ui;
namespace db = platform::db;
namespace sys = platform::sys;

namespace {

// The two values the service checks on every call.
struct Credenciais {
    std::string hashAut, info;
};
// A setting that is absent becomes an empty string and is not reported here, so the call still
// goes out and the service decides on it.
Credenciais LeCredenciais()
{
    const auto c = base::ConfiguracaoInstalacao::Le();
    return {c.HashAutCep.value_or(""), c.InfoCep.value_or("")};
}

// Runs one statement with its parameters bound by name. Each name in valores must exist in the
// SQL; a name the SQL uses twice is passed once.
void Executa(const std::string& sql, const ParametrosSQL& valores)
{
    db::Query q;
    PreparaConsulta(q, sql);
    for (const auto& [nome, valor] : valores)
        q.ParamByName(nome).SetValue(valor);
    q.ExecSQL();
}

} // namespace

// Expects bare digits, since it does not look for a dash already there. "01310100" becomes
// "01310-100", and an empty text stays empty.
std::string CepComTraco(const std::string& cep)
{
    std::string r = cep;
    // The position is capped at the length because inserting past the end of a string throws;
    // "123" becomes "123-".
    if (!r.empty())
        r.insert(std::min<std::size_t>(5, r.size()), "-");
    return r;
}

TF_CEP::TF_CEP(ui::Component* owner)
    : ui::TForm(owner)
    , DS_CDS(&CDS)
{
    SetName("F_CEP");
    SetCaption("Pesquisa CEP");
    SetBorderStyle(ui::BorderStyle::Dialog);
    SetPosition(ui::FormPosition::ScreenCenter);
    // The form-level key handlers below depend on this to see keys typed while an edit has the
    // focus.
    SetKeyPreview(true);
    CDS.Name = "CDS";
    // Creates the open, empty dataset now, so the grid has its fields and Pesquisa can test for
    // rows even when no search was made.
    CriaCDS();

    PopupMenu1 = ui::Make<ui::TPopupMenu>(this, "PopupMenu1");
    Localizar1 = PopupMenu1->AddItem("Localizar1", "&Localizar", ui::MakeShortCut(ui::VK_F3, 0),
                                     [this](ui::Component* s) { B_LocalizaClick(s); });
    OK1 =
        PopupMenu1->AddItem("OK1", "OK", ui::MakeShortCut(ui::VK_RETURN, 0), [this](ui::Component*) { B_OK->Click(); });
    Cancela1 = PopupMenu1->AddItem("Cancela1", "Cancela", ui::MakeShortCut(ui::VK_ESCAPE, 0),
                                   [this](ui::Component*) { B_Cancela->Click(); });
    // The menu's keys belong to the grid; elsewhere F3 searches, Esc cancels and Enter moves on.
    OnKeyDown = [this](ui::Component* s, ui::Key& k, ui::ShiftState) {
        if (k == ui::VK_F3) {
            // Zeroing the key marks it as handled, so the focused control does not act on it too.
            k = 0;
            B_LocalizaClick(s);
        } else if (k == ui::VK_ESCAPE) {
            k = 0;
            B_Cancela->Click();
        }
    };
    OnKeyPress = [this](ui::Component*, char32_t& k) {
        // 13 is the Enter character; here it moves the focus to the next control instead of
        // confirming.
        if (k == 13) {
            k = 0;
            SelectNext(ActiveControl(), true, true);
        }
    };

    const auto maiusculas = [](ui::TEdit& e) {
        e.SetCharCase(ui::CharCase::UpperCase);
        e.SetTabStop(true);
    };
    using namespace ui::table;
    using F = TF_CEP;
    Build(*this,
          Join({forms::BarraOKCancela(ToolBar1, B_OK, B_Cancela, On(&F::B_OKClick), On(&F::B_CancelaClick), Line()),
                {
                    {New(B_Localiza),
                     "B_Localiza",
                     "ToolBar1",
                     "&Localizar",
                     "Localiza os CEPs do endereço",
                     {},
                     On(&F::B_LocalizaClick)},
                    {New(Panel1), "Panel1", "", "", "", Line()},
                    {New(Label_End), "Label_End", "Panel1", "Endereço", "", ui::table::Caption()},
                    {New(edtEnd, maiusculas), "edtEnd", "Panel1", "", "", Editor(50)},
                    {New(Label_Bairro), "Label_Bairro", "Panel1", "Bairro", "", ui::table::Caption()},
                    {New(edtBairro, maiusculas), "edtBairro", "Panel1", "", "", Editor(30)},
                    {New(Label_Munic), "Label_Munic", "Panel1", "Município", "", ui::table::Caption()},
                    {New(edtMunic, maiusculas), "edtMunic", "Panel1", "", "", Editor(30)},
                    {New(Label_Uf), "Label_Uf", "Panel1", "UF", "", ui::table::Caption()},
                    {New(edtUf, maiusculas), "edtUf", "Panel1", "", "", Editor(4)},
                    {New(Label_Limite), "Label_Limite", "Panel1", "Limitar ao máximo", "", ui::table::Caption()},
                    {Group(), "grpLimite", "Panel1", "", "", Editor()},
                    {New(spnLimite,
                         [](ui::TSpinEdit& s) {
                             // The range of the row limit that B_LocalizaClick passes to the
                             // service: 1 to 999, starting at 30.
                             s.SetMinValue(1);
                             s.SetMaxValue(999);
                             s.SetValue(30);
                             s.SetTabStop(true);
                         }),
                     "spnLimite", "grpLimite", "", "", Beside(10)},
                    {New(Label_Resultados), "Label_Resultados", "grpLimite", "Resultados", "", Beside()},
                    {Spring(), "", "grpLimite", "", "", Beside()},
                    {New(DBGrid1), "DBGrid1", "", "", "", Fill(8, 70), DblClick(&F::B_OKClick)},
                }}),
          Flush());
    // Matches the two characters of the Uf field in CriaCDS.
    edtUf->SetMaxLength(2);
    DBGrid1->SetDataSource(&DS_CDS);
    struct Coluna {
        const char* campo;
        const char* titulo;
        int largura;
    };
    // The field names must be the ones CriaCDS defines, since the grid finds its data by them.
    for (const Coluna& c :
         {Coluna {"Cep", "CEP", 80}, Coluna {"Endereco", "Endereço", 220}, Coluna {"Bairro", "Bairro", 140},
          Coluna {"Municipio", "Município", 140}, Coluna {"Uf", "UF", 40}})
        DBGrid1->AddColumn(c.campo, c.titulo).Width = c.largura;
    DBGrid1->SetReadOnly(true);
    DBGrid1->SetPopupMenu(PopupMenu1);
}

// Leaves CDS open and without rows. It runs once in the constructor and again before each set of
// results, so the old definitions are cleared first; otherwise each field would be added a second
// time.
void TF_CEP::CriaCDS()
{
    CDS.Close();
    CDS.FieldDefs.clear();
    // Nine characters: five digits, the dash and three digits, as CepComTraco writes them.
    CDS.AddFieldDef("Cep", db::FieldType::String, 9);
    CDS.AddFieldDef("Endereco", db::FieldType::String, 100);
    CDS.AddFieldDef("Bairro", db::FieldType::String, 100);
    CDS.AddFieldDef("Municipio", db::FieldType::String, 100);
    CDS.AddFieldDef("Uf", db::FieldType::String, 2);
    CDS.CreateDataSet();
}

// Replaces the whole structure, so a lookup that fails does not show the address of the previous
// one.
void TF_CEP::Inicializa() { Dados = TDadosCEP {}; }

int TF_CEP::Consulta(const std::string& pCEP)
{
    std::string cep = pCEP;
    // Both counts must be 9, so the text is made of single-byte characters and index 5 is the
    // sixth one. "01310-100" becomes "01310100"; a text of any other shape goes to the service as
    // it came.
    if (sys::characterCount(cep) == 9 && cep.size() == 9 && cep[5] == '-')
        cep.erase(5, 1);
    Inicializa();
    try {
        // Inside the try, so a failure to read the settings also gives 9.
        const Credenciais c = LeCredenciais();
        const auto servico = ProxyServicoCep({}, &HTTPRIO, TempoLimite);
        const CepStructArray r = servico->ConsultaCep(c.hashAut, cep, c.info);
        if (r.empty())
            return -1;
        const CepStruct& e = r.front();
        // Dados is filled before the tables are touched. If SincronizaTabelas then throws, the
        // result is 9 although Dados already holds the service's answer.
        Dados.CodigoMunicipio = e.cod_munic;
        Dados.CEP = CepComTraco(e.cep);
        Dados.Endereco = e.endereco;
        Dados.UF = e.uf;
        Dados.Municipio = e.nome_munic;
        Dados.Bairro = e.bairro;
        SincronizaTabelas();
        return 0;
    } catch (const std::exception&) {
        // Covers errors of the database and an invalid city code as well as those of the service.
        return 9;
    }
}

void TF_CEP::SincronizaTabelas()
{
    // The city is matched by state and exact description; a name written in another way counts as
    // a new city.
    const Variant cidade = BuscaCampo("ZEPTA_FIN.CIDADE", "ID_CIDADE", "UF", Variant(Dados.UF),
                                      "DESCRICAO = :DESCRICAO", {{"DESCRICAO", Variant(Dados.Municipio)}});
    if (!cidade.isNull()) {
        Dados.IDCidade = cidade.asNumber();
    } else {
        // The IBGE code goes in as a number: a code that is not one stops the recording.
        const std::string ibge = sys::trim(Dados.CodigoMunicipio);
        // Checked before a sequence number is taken or a row inserted. "3550308" passes, while an
        // empty code or "35A" throws, and then the postal code is not recorded either.
        if (ibge.empty() || ibge.find_first_not_of("0123456789") != std::string::npos)
            throw std::invalid_argument("Código de município inválido: " + Dados.CodigoMunicipio);
        Dados.IDCidade = ProximoSequencial("ZEPTA_FIN.SQ_CIDADE");
        // The same parameter feeds ID_CIDADE and CODIGO, so both columns of a new city hold the
        // same number.
        Executa("INSERT INTO ZEPTA_FIN.CIDADE (ID_CIDADE, CODIGO, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE)"
                " VALUES (:ID_CIDADE, :ID_CIDADE, :DESCRICAO, :UF, :CODIGO_MUNICIPIO_IBGE)",
                {{"ID_CIDADE", Variant(Dados.IDCidade)},
                 {"DESCRICAO", Variant(Dados.Municipio)},
                 {"UF", Variant(Dados.UF)},
                 {"CODIGO_MUNICIPIO_IBGE", Variant(static_cast<std::int64_t>(std::stoll(ibge)))}});
    }
    // A postal code already in the table is left as it is; a changed street or district does not
    // update it.
    if (BuscaCampo("ZEPTA_FIN.CEP", "CEP", "CEP", Variant(Dados.CEP)).isNull())
        // ID_CIDADE as well: the order screens reach the postal code's city through it.
        Executa("INSERT INTO ZEPTA_FIN.CEP (CEP, LOGRADOURO, CODIGO_CIDADE, ID_CIDADE, BAIRRO)"
                " VALUES (:CEP, :LOGRADOURO, :CODIGO_CIDADE, :CODIGO_CIDADE, :BAIRRO)",
                {{"CEP", Variant(Dados.CEP)},
                 {"LOGRADOURO", Variant(Dados.Endereco)},
                 {"CODIGO_CIDADE", Variant(Dados.IDCidade)},
                 {"BAIRRO", Variant(Dados.Bairro)}});
}

// Besides -2 it returns whatever Consulta gives, so the caller must also handle -1 and 9.
int TF_CEP::Pesquisa()
{
    if (ShowModal() != ui::mrOk || !CDS.Active() || CDS.IsEmpty())
        return -2;
    // The dataset holds the code with its dash, which Consulta removes before asking the service.
    return Consulta(CDS.FieldByName("Cep").AsString());
}

// Unlike Consulta, it catches nothing, so a failure of the service leaves this handler as an
// exception.
void TF_CEP::B_LocalizaClick(ui::Component*)
{
    ui::ScopedCursor ampulheta(ui::crHourGlass);
    const Credenciais c = LeCredenciais();
    const auto servico = ProxyServicoCep({}, &HTTPRIO, TempoLimite);
    const CepStructArray r = servico->ConsultaEndereco(c.hashAut, sys::trim(edtEnd->Text()),
                                                       sys::trim(edtBairro->Text()), sys::trim(edtMunic->Text()),
                                                       sys::trim(edtUf->Text()), int(spnLimite->Value()), c.info);
    // The old rows are dropped only after the service has answered, so a failed search keeps the
    // previous results on screen.
    CriaCDS();
    for (const CepStruct& e : r) {
        CDS.Append();
        CDS.FieldByName("Cep").SetAsString(CepComTraco(e.cep));
        CDS.FieldByName("Endereco").SetAsString(e.endereco);
        CDS.FieldByName("Bairro").SetAsString(e.bairro);
        CDS.FieldByName("Municipio").SetAsString(e.nome_munic);
        CDS.FieldByName("Uf").SetAsString(e.uf);
        CDS.Post();
    }
    // Appending leaves the last row current. Going back to the first makes it the one OK takes
    // when the user picks no other.
    CDS.First();
    if (Showing() && DBGrid1->CanFocus())
        DBGrid1->SetFocus();
}

// Pesquisa tests for this result; the chosen row is simply the current one of CDS.
void TF_CEP::B_OKClick(ui::Component*) { SetModalResult(ui::mrOk); }

void TF_CEP::B_CancelaClick(ui::Component*) { SetModalResult(ui::mrCancel); }

} // namespace zepta::integrations

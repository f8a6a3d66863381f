/*
 * Looks up a company's registration by CNPJ and state through the eDoc Manager service and lets
 * the user confirm which address to keep. ConsultaNovoCNPJ stores the request and opens the form;
 * its button calls ConsultaCNPJ, which gets the answer from ConsultaSefaz, either out of a
 * database cache or over HTTP. LeCadastro turns the XML into fields, and the postal code found
 * there is then checked through the CEP form. XMLCadastro carries the data and _Resultado the
 * outcome between these steps, so both are reset before a new lookup.
 */
#include "module/integrations/U_SEFAZ.h"
#include "module/common/U_Recusa.h"

#include "module/base/U_Datamodule_Library.h"
#include "module/common/U_FuncoesTexto.h"
#include "module/integrations/U_CEP.h"
#include "platform/db/dataset/DatabaseComponent.h"
#include "platform/db/engine/Connection.h"
#include "platform/net/Errors.h"
#include "platform/net/Url.h"
#include "platform/sys/Errors.h"
#include "platform/sys/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlTable.h"
#include "platform/ui/Dialogs.h"

#include <stdexcept>

namespace zepta::integrations {

using platform::db::Connection;
using platform::db::Value;
using namespace platform::ui;

namespace {

// Longest answer, in characters, that ConsultaSefaz writes to the cache; a longer one is used but
// not stored.
constexpr std::size_t kTamanhoCache = 4000;

// Removes every occurrence of what from text, ignoring case (ASCII letters).
std::string RemoveIgnorandoCaixa(std::string text, const std::string& what)
{
    // The search runs on an uppercase copy while the cuts are made in both strings, so a position
    // found in one stays valid in the other. The text to remove must not be empty, since an empty
    // match would keep the loop from ending.
    const std::string alvo = platform::sys::upperCase(what);
    std::string upper = platform::sys::upperCase(text);
    for (auto p = upper.find(alvo); p != std::string::npos; p = upper.find(alvo, p)) {
        text.erase(p, what.size());
        upper.erase(p, alvo.size());
    }
    return text;
}

// "-" before the sixth character (eight digits become NNNNN-NNN); a shorter text gets it at its end.
std::string FormataCep(std::string cep)
{
    // An empty code stays empty, because cxButton1Click takes a non-empty CEP as one to be
    // checked.
    if (!cep.empty())
        cep.insert(std::min<std::size_t>(5, cep.size()), "-");
    return cep;
}

} // namespace

// Returns the raw text between the first opening and the first closing tag. In
// "<cStat>111</cStat>" the content starts at 7 and the closing tag at 10, which gives the three
// characters "111". The opening tag must match exactly, without attributes, and a missing tag
// gives the same empty text as an empty element.
std::string GetValueTag(const std::string& sTag, const std::string& sXML)
{
    const std::string abre = "<" + sTag + ">";
    const std::string fecha = "</" + sTag + ">";
    const auto i = sXML.find(abre);
    const auto f = sXML.find(fecha);
    if (i == std::string::npos || f == std::string::npos)
        return {};
    const auto inicio = i + abre.size();
    // A closing tag found before the content would make the unsigned difference below wrap to a
    // huge length.
    if (f < inicio)
        return {};
    return sXML.substr(inicio, f - inicio);
}

// The comparison is case-sensitive, and an empty search text is found in any string.
bool FindString(const std::string& sSubString, const std::string& sString)
{
    return sString.find(sSubString) != std::string::npos;
}

// Joins host and port after trimming both. A host that begins with "http" in any case keeps the
// scheme it was given; any other gets https.
std::string UrlBaseManager(const std::string& host, const std::string& porta)
{
    const std::string h = platform::sys::trim(host);
    const std::string p = platform::sys::trim(porta);
    if (platform::sys::lowerCase(h).rfind("http", 0) != 0)
        return "https://" + h + ":" + p;
    return h + ":" + p;
}

TF_SEFAZ::TF_SEFAZ(Component* owner, platform::db::DatabaseComponent& database)
    : TForm(owner)
    , database_(&database)
{
    SetName("F_SEFAZ");
    SetCaption("Consulta Cadastro");
    SetBorderStyle(BorderStyle::Dialog);
    SetPosition(FormPosition::ScreenCenter);

    using namespace platform::ui::table;
    using F = TF_SEFAZ;
    Build(
        *this,
        {
            {New(LTipoDocumento), "LTipoDocumento", "", "CNPJ", "", Line()},
            {Group(), "grpConsulta", "", "", "", Line()},
            {New(edDocumento, [](TEdit& e) { e.SetReadOnly(true); }), "edDocumento", "grpConsulta", "", "", Beside(20)},
            {New(cmbUF,
                 [](TComboBox& c) {
                     // The user can pick a state from the list but not type one, so cxButton1Click
                     // needs to check only that something is selected.
                     c.SetStyle(TComboBox::Style::DropDownList);
                     c.SetItems({"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                                 "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"});
                     c.SetTabStop(true);
                 }),
             "cmbUF", "grpConsulta", "", "", Beside(5)},
            {New(cxButton1), "cxButton1", "grpConsulta", "&Prosseguir", "", Beside(), On(&F::cxButton1Click)},
            {Spring(), "", "grpConsulta", "", "", Beside()},
            {New(LProgresso), "LProgresso", "",
             "Selecione a UF do cadastro que deseja consultar e clique em \"Prosseguir\".", "", Line(60)},
            {New(Panel1), "Panel1", "", "", "", Line()},
            {New(L_nome), "L_nome", "Panel1", "", "", Line(60)},
            {New(R_endereco1, [](TRadioButton& r) { r.SetChecked(true); }), "R_endereco1", "Panel1", "", "", Line(60)},
            {New(R_endereco2), "R_endereco2", "Panel1", "", "", Line(60)},
            {New(L_cep), "L_cep", "Panel1", "", "", Line(20)},
            {Group(), "grpConfirmar", "Panel1", "", "", Line()},
            {Spring(), "", "grpConfirmar", "", "", Beside()},
            {New(b_confirmar), "b_confirmar", "grpConfirmar", "C&onfirmar", "", Beside(), On(&F::b_confirmarClick)},
        });
    OnShow = [this](Component* s) { FormShow(s); };

    // Kept for the life of this form, because b_confirmarClick reads the address that an earlier
    // Consulta left in its Dados.
    _F_CEP = TForm::Create<TF_CEP>(this);
}

TF_SEFAZ::TF_SEFAZ(Component* owner)
    : TF_SEFAZ(owner, zepta::base::Database1DaBiblioteca())
{
}

// Asks the session for its connection on each call instead of keeping a pointer. It throws when
// there is none, and ConsultaSefaz makes this call outside its own try block, so ConsultaCNPJ is
// the one that catches it.
Connection& TF_SEFAZ::conexao()
{
    Connection* c = database_->session().connection();
    if (!c)
        throw std::runtime_error("A conexão compartilhada não está disponível.");
    return *c;
}

// The lookup runs on the interface thread, so messages are processed here to let the new caption
// be painted before the next blocking step.
void TF_SEFAZ::Progresso(const std::string& texto)
{
    LProgresso->SetCaption(texto);
    Application().ProcessMessages();
}

// Drops the previous answer, so a second lookup in the same dialog cannot show or return fields
// left by the first.
void TF_SEFAZ::Inicializa(double)
{
    XMLCadastro = TXMLCadastro {};
    _Resultado = -1;
}

std::string TF_SEFAZ::NomeDocumento() const
{
    switch (_TipoDocumento) {
    case TTipoDocumentoConsulta::tdCNPJ:
        return "CNPJ";
    case TTipoDocumentoConsulta::tdIE:
        return "IE";
    case TTipoDocumentoConsulta::tdCPF:
        return "CPF";
    }
    return {};
}

// Fills c from the first infCad element in bloco, which may be the whole answer or one block cut
// out with its tags. With endereco false the address fields keep what c already held. The argument
// uf serves only as a fallback for the city search.
void TF_SEFAZ::LeCadastro(const std::string& bloco, const std::string& uf, bool endereco, bool cepSoDigitos,
                          TXMLCadastro& c)
{
    // Reading inside infCad keeps tags of the same name elsewhere in the answer, such as a UF in
    // its header, from being taken for the company's data.
    const auto tag = [&](const char* nome) { return GetValueTag(nome, GetValueTag("infCad", bloco)); };
    const auto decod = [&](const char* nome) { return platform::net::UrlDecode(tag(nome)); };
    c.SituacaoCadastro = tag("cSit");
    c.Nome = decod("xNome");
    c.Fantasia = decod("xFant");
    c.CNPJ = tag("CNPJ");
    c.IE = tag("IE");
    c.UF = tag("UF");
    c.RegimeApuracao = tag("xRegApur");
    c.CNAE = tag("CNAE");
    if (!endereco)
        return;
    c.Endereco = decod("xLgr");
    // The complement joins the street: "Rua A" with "Sala 2" becomes "Rua A, Sala 2".
    if (const std::string cpl = decod("xCpl"); !cpl.empty())
        c.Endereco += ", " + cpl;
    c.Numero = tag("nro");
    c.Bairro = decod("xBairro");
    c.CEP = cepSoDigitos ? SomenteDigitos(tag("CEP")) : tag("CEP");
    c.Cidade.clear();
    if (FindString("<xMun>", bloco))
        c.Cidade = decod("xMun");
    // When the city name is absent, empty or "-", it is searched by IBGE code together with the
    // state. If no row matches, the city keeps its empty text or dash.
    if ((c.Cidade.empty() || c.Cidade == "-") && FindString("<cMun>", bloco)) {
        auto st = conexao().prepare(
            "SELECT DESCRICAO FROM ZEPTA_FIN.CIDADE WHERE CODIGO_MUNICIPIO_IBGE = :cmun AND UF = :uf");
        st.bind("cmun", Value(tag("cMun")));
        st.bind("uf", Value(c.UF.empty() ? uf : c.UF));
        if (st.step())
            c.Cidade = st.value(0).asText();
    }
}

// Reports its result in cad. A failure while reading the cache, sending or parsing becomes an
// empty SituacaoRetorno with the reason in MotivoRetorno, while one in the connection or the
// parameter query is thrown to the caller.
void TF_SEFAZ::ConsultaSefaz(double codigoEmpresa, const std::string& cnpj, const std::string& uf, TXMLCadastro& cad)
{
    Connection& c = conexao();
    // Company code 0 means that the database function supplies the company.
    const Value empresa =
        codigoEmpresa != 0 ? Value(codigoEmpresa) : c.queryValue("SELECT ZEPTA.PKG_ZEPTA.GET_EMPRESA FROM DUAL");
    auto par = c.prepare("SELECT E.CGC, P.EDOC_HOST, P.EDOC_PORTA, P.EDOC_GRUPO, P.EDOC_USUARIO, P.EDOC_SENHA"
                         "  FROM ZEPTA_FIS.EMPRESA E, ZEPTA_NFE.PARAMETROS P"
                         " WHERE P.CODIGO_EMPRESA = E.CODIGO_EMPRESA AND E.CODIGO_EMPRESA = :empresa");
    par.bind("empresa", empresa);
    // Without a parameter row there is neither a host nor a login, so the method ends before any
    // request and leaves the explanation in MotivoRetorno.
    if (!par.step()) {
        cad.SituacaoCadastro.clear();
        cad.SituacaoRetorno.clear();
        cad.MotivoRetorno = "Parametros NFE não configurado para a empresa";
        return;
    }
    const std::string cgc = par.value("CGC").asText();
    const std::string grupo = par.value("EDOC_GRUPO").asText();
    const std::string base = UrlBaseManager(par.value("EDOC_HOST").asText(), par.value("EDOC_PORTA").asText());
    const platform::net::BasicAuth login {par.value("EDOC_USUARIO").asText(), par.value("EDOC_SENHA").asText()};

    try {
        std::string xml;
        {
            // An answer stored for this CNPJ and state within the last 24 hours replaces the
            // request.
            auto st = c.prepare("SELECT XML FROM ZEPTA.CACHE_CADASTRO"
                                " WHERE CNPJ = :cnpj AND UF = :uf AND DATA >= SYSDATE - 1");
            st.bind("cnpj", Value(cnpj));
            st.bind("uf", Value(uf));
            // Rows without a cStat are passed over; if none has one, xml stays empty and the
            // service is called.
            while (st.step()) {
                const std::string x = st.value(0).asText();
                if (!GetValueTag("cStat", x).empty()) {
                    xml = x;
                    break;
                }
            }
        }
        if (xml.empty()) {
            platform::net::Request req;
            req.method = platform::net::Method::Get;
            // Two company numbers travel in this request: cnpj is that of the company asking, read
            // from its own record, and CNPJConsCad is the one being looked up. Values are encoded
            // so that characters such as "&" cannot split the query string.
            req.url = base + "/ManagerAPIWeb/nfe/conscad?grupo=" + platform::net::UrlEncode(grupo) +
                "&cnpj=" + platform::net::UrlEncode(cgc) + "&CNPJConsCad=" + platform::net::UrlEncode(cnpj) +
                "&UF=" + platform::net::UrlEncode(uf);
            req.header("encode", "true");
            req.header("cnpj", cgc);
            req.header("grupo", grupo);
            req.auth = login;
            req.service = "Manager eDoc";
            req.timeout = TempoLimite;
            req.failOnHttpError = true;
            xml = IdHTTP1.send(req).body;
            // Only an answer with a status code is stored, so an error text is not served again
            // from the cache during the next day.
            if (platform::sys::characterCount(xml) <= kTamanhoCache && !GetValueTag("cStat", xml).empty()) {
                // A cache that cannot be written costs only a later request: the answer stands.
                try {
                    // The first delete clears old rows of any company: on the 10th at 15:00 it
                    // removes those dated up to the 8th at 00:00, well outside the 24 hours that
                    // the select accepts. The second removes the previous answer for this pair
                    // before the new one goes in.
                    c.execute("BEGIN"
                              "  DELETE FROM ZEPTA.CACHE_CADASTRO WHERE DATA <= TRUNC(SYSDATE - 2);"
                              "  DELETE FROM ZEPTA.CACHE_CADASTRO WHERE CNPJ = :cnpj AND UF = :uf;"
                              "  INSERT INTO ZEPTA.CACHE_CADASTRO (CNPJ, UF, XML) VALUES (:cnpj, :uf, :xml);"
                              "END;",
                              {{"cnpj", Value(cnpj)}, {"uf", Value(uf)}, {"xml", Value(xml)}});
                } catch (const std::exception&) {
                }
            }
        }
        cad.XML = xml;
        // The service can describe an error in the body of its answer, so the text is checked for
        // these markers before it is read as a registration.
        if (FindString("EXCEPTION", xml) || FindString("EspdManNFeException", xml)) {
            cad.SituacaoCadastro.clear();
            cad.SituacaoRetorno.clear();
            std::string m = xml;
            // The longer marker has to go first. Removing "EXCEPTION", which ignores case, would
            // otherwise cut the end off "EspdManNFeException" and leave "EspdManNFe" in the
            // message. "EspdManNFeException|Timeout;" ends up as "Timeout".
            for (const char* w : {"EspdManNFeException", "EXCEPTION", "|", ";"})
                m = RemoveIgnorandoCaixa(m, w);
            cad.MotivoRetorno = m;
            return;
        }
        cad.SituacaoRetorno = GetValueTag("cStat", xml);
        cad.MotivoRetorno = GetValueTag("xMotivo", xml);
        // The whole answer is passed, so this reads its first infCad. When there are several,
        // ConsultaCNPJ goes through them again one at a time.
        LeCadastro(xml, uf, true, true, cad);
    } catch (const std::exception& e) {
        // The failure may come after some fields were filled; clearing both codes keeps a partial
        // record from passing for an answer.
        cad.SituacaoCadastro.clear();
        cad.SituacaoRetorno.clear();
        cad.MotivoRetorno = e.what();
    }
}

void TF_SEFAZ::MostraCadastro()
{
    L_nome->SetCaption(XMLCadastro.Nome);
    R_endereco1->SetCaption(XMLCadastro.Endereco + " " + XMLCadastro.Numero + " " + XMLCadastro.Bairro + " " +
                            XMLCadastro.Cidade + "-" + XMLCadastro.UF);
    L_cep->SetCaption(XMLCadastro.CEP);
}

// Returns 0 when the chosen registration has cSit "1", 1 when it has another value, and -1 when no
// registration could be read. Status 111 uses the record that ConsultaSefaz already parsed, and
// 112 searches the blocks of the XML for the best match.
int TF_SEFAZ::ConsultaCNPJ(double CodigoEmpresa, const std::string& CNPJ, const std::string& UF)
{
    Progresso("Incializando variáveis de ambiente");
    Inicializa(CodigoEmpresa);
    _TipoDocumento = TTipoDocumentoConsulta::tdCNPJ;
    _Documento = CNPJ;
    Progresso("Manager eDoc Consultando Sefaz");

    TXMLCadastro cad;
    try {
        ConsultaSefaz(CodigoEmpresa, CNPJ, UF, cad);
        // Only the XML, the code and the reason are copied at this point. The registration fields
        // stay empty unless the code below turns out to be 111 or 112.
        XMLCadastro.XML = cad.XML;
        XMLCadastro.SituacaoRetorno = cad.SituacaoRetorno;
        XMLCadastro.MotivoRetorno = cad.MotivoRetorno;
        Progresso("Analisando retorno");
        Progresso("Retorno: " + cad.SituacaoRetorno + " - " + cad.MotivoRetorno);
    } catch (const std::exception&) {
        // With the code cleared, neither branch below applies and the method returns -1.
        XMLCadastro.SituacaoRetorno.clear();
        Progresso("Conexão com eDoc falhou");
    }

    if (XMLCadastro.SituacaoRetorno == "111") {
        const std::string xml = XMLCadastro.XML, stat = XMLCadastro.SituacaoRetorno, motivo = XMLCadastro.MotivoRetorno;
        XMLCadastro = cad;
        XMLCadastro.XML = xml;
        XMLCadastro.SituacaoRetorno = stat;
        XMLCadastro.MotivoRetorno = motivo;
        XMLCadastro.CEP = FormataCep(XMLCadastro.CEP);
        MostraCadastro();
        return XMLCadastro.SituacaoCadastro == "1" ? 0 : 1;
    }

    if (XMLCadastro.SituacaoRetorno == "112") {
        // The customer's own state registration helps to choose among several blocks. Both sides
        // are compared by digits alone, so punctuation does not matter. If the query fails, the
        // text stays empty and the choice rests on cSit, or on a block whose IE has no digits.
        std::string ieCliente;
        try {
            auto st = conexao().prepare("SELECT ZEPTA.SO_NUMERO(INSCRICAO_ESTADUAL) FROM ZEPTA_FIN.CLIENTE"
                                        " WHERE ZEPTA.SO_NUMERO(CGC) = ZEPTA.SO_NUMERO(:cnpj)");
            st.bind("cnpj", Value(CNPJ));
            if (st.step())
                ieCliente = st.value(0).asText();
        } catch (const std::exception&) {
        }
        const std::string xml = XMLCadastro.XML;
        int resultado = -1; // no block read: nothing was verified
        std::size_t pos = 0;
        for (;;) {
            const auto ini = xml.find("<infCad>", pos);
            if (ini == std::string::npos)
                break;
            const auto fim = xml.find("</infCad>", ini);
            if (fim == std::string::npos)
                break;
            // The closing tag is 9 characters long, and adding them keeps it in the block, which
            // LeCadastro needs because it looks for the infCad pair itself. The next search starts
            // right after it, and a block that is never closed ends the loop.
            const std::string bloco = xml.substr(ini, fim + 9 - ini);
            pos = fim + 9;
            const TXMLCadastro guardado = XMLCadastro;
            TXMLCadastro b = XMLCadastro;
            const bool endereco = FindString("<ender>", bloco);
            LeCadastro(bloco, UF, endereco, false, b);
            XMLCadastro = b;
            XMLCadastro.XML = guardado.XML;
            XMLCadastro.SituacaoRetorno = guardado.SituacaoRetorno;
            XMLCadastro.MotivoRetorno = guardado.MotivoRetorno;
            // Without an address in this block, the CEP is still the one formatted for an earlier
            // block, and a second pass would turn "01310-100" into "01310--100".
            if (endereco)
                XMLCadastro.CEP = FormataCep(XMLCadastro.CEP);
            MostraCadastro();
            resultado = XMLCadastro.SituacaoCadastro == "1" ? 0 : 1;
            // Stops at the first block with cSit "1" or at the one whose IE is the customer's,
            // whichever comes first. With cSit 0, 0, 1 and no matching IE, the third is taken and
            // gives 0. If nothing matches, the last block stays on screen and the result is 1.
            if (resultado == 0 || SomenteDigitos(XMLCadastro.IE) == ieCliente)
                return resultado;
        }
        return resultado;
    }
    return -1;
}

} // namespace zepta::integrations

namespace zepta::integrations {

// The fields are set before ShowModal because FormShow and the button read them. Closing the form
// without a lookup returns the initial -1. Otherwise the result may also be 3, for a CEP that was
// not found, or 9, for a failed CEP check.
int TF_SEFAZ::ConsultaNovoCNPJ(double CodigoEmpresa, const std::string& CNPJ)
{
    _CodigoEmpresa = CodigoEmpresa;
    _TipoDocumento = TTipoDocumentoConsulta::tdCNPJ;
    _Documento = CNPJ;
    _Resultado = -1;
    ShowModal();
    return _Resultado;
}

void TF_SEFAZ::FormShow(Component*)
{
    LTipoDocumento->SetCaption(NomeDocumento());
    edDocumento->SetText(_Documento);
    // The panel of the answer shows once there is one; the window follows its content's size.
    Panel1->SetVisible(false);
    // Confirming is possible only after cxButton1Click has an answer to show.
    b_confirmar->SetEnabled(false);
    // Returns to the registered address, so a choice made in an earlier show does not replace the
    // address of the next company.
    R_endereco1->SetChecked(true);
    if (cmbUF->CanFocus())
        FocusControl(cmbUF);
}

// Runs the registration lookup and, if it found one, the CEP check, then either opens the answer
// panel or offers another try.
void TF_SEFAZ::cxButton1Click(Component*)
{
    if (cmbUF->ItemIndex() < 0)
        Recusar(Recusa {"Selecione a UF do cadastro que deseja consultar.", MsgDlgType::Warning, false, "cmbUF"}, this);
    _Resultado = ConsultaCNPJ(_CodigoEmpresa, _Documento, cmbUF->Text());
    if (_Resultado == 0 || _Resultado == 1) {
        Progresso("Validando CEP...");
        // A registration without a CEP skips the check and keeps the result of the lookup.
        if (!XMLCadastro.CEP.empty()) {
            switch (_F_CEP->Consulta(XMLCadastro.CEP)) {
            case -1:
                Progresso("CEP não encontrado!");
                // No address came back to copy, so this option cannot be chosen. Result 3 still
                // opens the panel, and the registered address can be confirmed.
                R_endereco2->SetEnabled(false);
                R_endereco2->SetCaption("CEP não encontrado!");
                _Resultado = 3;
                break;
            case 0: {
                Progresso("Escolha o endereço e clique em \"Confirmar\".");
                const TDadosCEP& d = _F_CEP->Dados;
                R_endereco2->SetEnabled(true);
                R_endereco2->SetCaption(d.Endereco + " " + d.Bairro + " " + d.Municipio + "-" + d.UF);
                _Resultado = 0;
                break;
            }
            default:
                Progresso("Problema de comunicação com WebService CEP. Verifique sua conexão com a Internet e "
                          "tente consultar novamente.");
                // Unlike a CEP that was not found, a failed check does not open the panel; 9 leads
                // to the question about a new lookup.
                _Resultado = 9;
                break;
            }
        }
    }
    if (_Resultado == 0 || _Resultado == 1 || _Resultado == 3) {
        Panel1->SetVisible(true);
        b_confirmar->SetEnabled(true);
        return;
    }
    if (MessageDlg("Deseja efetuar nova consulta?", MsgDlgType::Confirmation, mbYesNo) == mrYes) {
        if (cmbUF->CanFocus())
            FocusControl(cmbUF);
        // After a "yes" the handler must not go on to mrCancel below, which would close the dialog
        // instead of letting the user pick another state.
        platform::sys::Abort();
    }
    SetModalResult(mrCancel);
}

void TF_SEFAZ::b_confirmarClick(Component*)
{
    // Choosing the second option overwrites the registered address in XMLCadastro with the one
    // from the CEP lookup; with the first, the record stays as it was read. The number is cleared
    // because it belonged to the address being replaced.
    if (R_endereco2->Checked()) {
        const TDadosCEP& d = _F_CEP->Dados;
        XMLCadastro.Endereco = d.Endereco;
        XMLCadastro.Bairro = d.Bairro;
        XMLCadastro.Cidade = d.Municipio;
        XMLCadastro.UF = d.UF;
        XMLCadastro.Numero.clear();
    }
    SetModalResult(mrOk);
}

} // namespace zepta::integrations

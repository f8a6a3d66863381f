#include "module/purchase_orders/order/U_OrdemCompraEmail.h"

#include "module/base/ConfiguracaoInstalacao.h"
#include "module/common/U_Consulta.h"
#include "module/common/U_Dialogo.h"
#include "module/common/U_PastaPrivada.h"
#include "module/integrations/U_AutenticaSenha.h"
#include "module/purchase_orders/order/U_OrdemCompraRelatorio.h"
#include "platform/db/dataset/Field.h"
#include "platform/net/Mail.h"
#include "platform/sys/LocalFormat.h"
#include "platform/sys/Secret.h"
#include "platform/sys/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <optional>
#include <stdexcept>

namespace zepta::purchase_orders {

namespace ui = platform::ui;
namespace db = platform::db;
namespace net = platform::net;
namespace sys = platform::sys;

std::string& CertificadosServidorEmail()
{
    static std::string arquivo;
    return arquivo;
}

namespace {

// The company's mailbox and the order's parties, as the printed order's query reads them.
struct DadosEmail {
    double empresa = 0;
    std::string hostSmtp;
    int portaSmtp = 0;
    bool ssl = false, autentica = false, lembra = false;
    std::string senhaGuardada; // sealed
    std::string comprador, pecuarista, nomePecuarista;
};

DadosEmail LeDados(TRelatorioOrdemCompra& relatorio, double ordem)
{
    relatorio.Abre(ordem);
    db::Query& q = relatorio.Q_Relatorio;
    DadosEmail d;
    d.empresa = q.FieldByName("CODIGO_EMPRESA").AsFloat();
    d.hostSmtp = sys::trim(q.FieldByName("HOST_SMTP").AsString());
    d.portaSmtp = int(q.FieldByName("PORTA_SMTP").AsInteger());
    d.ssl = q.FieldByName("POSSUI_CONEXAO_SEGURA_SSL").AsInteger() == 1;
    d.autentica = q.FieldByName("UTILIZA_AUTENTICACAO_SERVIDOR").AsInteger() == 1;
    d.lembra = q.FieldByName("GRAVAR_SENHA_AUTENTICACAO").AsInteger() == 1;
    d.senhaGuardada = q.FieldByName("SENHA_AUTENTICACAO").AsString();
    d.comprador = sys::trim(q.FieldByName("E_MAIL_COMPRADOR").AsString());
    d.pecuarista = sys::trim(q.FieldByName("E_MAIL_PECUARISTA").AsString());
    d.nomePecuarista = q.FieldByName("NOME_PECUARISTA").AsString();
    relatorio.Fecha();
    return d;
}

// Overwrites the password's bytes however the send ends.
struct SenhaEmUso {
    std::string texto;
    ~SenhaEmUso() { sys::WipeSecret(texto); }
};

void GravaEscolha(double empresa, bool lembra, const std::optional<std::string>& selada)
{
    db::Query q;
    PreparaConsulta(q,
                    "UPDATE ZEPTA_FIS.EMPRESA SET GRAVAR_SENHA_AUTENTICACAO = :GRAVAR,"
                    " SENHA_AUTENTICACAO = :SENHA WHERE CODIGO_EMPRESA = :EMPRESA");
    q.ParamByName("GRAVAR").SetAsInteger(lembra && selada ? 1 : 0);
    if (lembra && selada)
        q.ParamByName("SENHA").SetAsString(*selada);
    else
        q.ParamByName("SENHA").Clear();
    q.ParamByName("EMPRESA").SetAsFloat(empresa);
    q.ExecSQL();
}

} // namespace

void EnviaOrdemPorEmail(TRelatorioOrdemCompra& relatorio, double ordem)
{
    const std::string numero = sys::floatToStr(ordem);
    if (ui::MessageBox("Deseja enviar a Ordem de Compra " + numero + " por e-mail ao Fornecedor?", "Atenção",
                       ui::MB_YESNO | ui::MB_ICONWARNING) != ui::IDYES)
        return;

    const DadosEmail d = LeDados(relatorio, ordem);
    const std::string assunto = "Referente à Ordem de Compra " + numero;
    const std::string corpo = "Prezado Fornecedor \r\n\r\nSegue e-mail com o arquivo ORDEM_COMPRA.PDF anexado "
                              "referente a Ordem de Compra " +
        numero;
    if (d.comprador.empty()) {
        ui::MessageDlg("É necessário configurar o mail do comprador.", ui::MsgDlgType::Error, ui::mbOK);
        return;
    }

    const std::optional<sys::SecretKey> chave = base::ConfiguracaoInstalacao::Le().ChaveCredenciais;
    bool lembra = d.lembra;
    SenhaEmUso senha;
    if (d.autentica) {
        std::optional<std::string> guardada;
        if (d.lembra && chave && !d.senhaGuardada.empty())
            guardada = sys::OpenSecret(*chave, d.senhaGuardada);
        // The prompt is made without an owner and freed however the step ends.
        const bool autenticou =
            ComDialogo(integrations::F_AutenticaSenha, nullptr, [&](integrations::TF_AutenticaSenha& p) {
                p.edtEmail->SetText(d.comprador);
                p.cbGravaSenha->SetChecked(lembra);
                p.SenhaLembrada = guardada.has_value();
                p.Autenticou = false;
                p.ShowModal();
                if (!p.Autenticou)
                    return false;
                lembra = p.cbGravaSenha->Checked();
                senha.texto = p.UsaSenhaLembrada() ? *guardada : p.edtSenha->Text();
                p.edtSenha->SetText("");
                return true;
            });
        if (guardada)
            sys::WipeSecret(*guardada);
        if (!autenticou)
            return;
    }

    if (d.pecuarista.empty()) {
        ui::MessageDlg("É necessário configurar o mail do fornecedor " + d.nomePecuarista + ".", ui::MsgDlgType::Error,
                       ui::mbOK);
        return;
    }

    PastaPrivada pasta;
    const std::string arquivo = (pasta.caminho / "ORDEM_COMPRA.PDF").string();
    bool gerou = false;
    try {
        gerou = relatorio.ExportaPdf(ordem, arquivo);
    } catch (const std::exception& e) {
        // a PDF not written whole is never sent
        ui::MessageDlg(std::string("O PDF da ordem de compra não foi gravado; o e-mail não foi enviado. ") + e.what(),
                       ui::MsgDlgType::Error, ui::mbOK);
        return;
    }
    if (!gerou)
        throw std::runtime_error("O relatório da ordem de compra não gerou páginas.");

    net::SmtpSettings s;
    s.host = d.hostSmtp;
    s.port = d.portaSmtp;
    // The password never goes over an unencrypted connection.
    s.security = d.ssl ? net::MailSecurity::ImplicitTls
        : d.autentica  ? net::MailSecurity::StartTls
                       : net::MailSecurity::StartTlsIfOffered;
    s.authenticate = d.autentica;
    s.user = d.comprador;
    s.password = senha.texto;
    s.caFile = CertificadosServidorEmail();
    net::MailMessage m;
    m.from = d.comprador;
    m.to = {d.pecuarista};
    m.subject = assunto;
    m.body = corpo;
    m.attachments.push_back(net::MailAttachment::FromFile(arquivo, "ORDEM_COMPRA.PDF"));
    m.attachments.back().contentType = "application/pdf";
    try {
        net::SendMail(s, m);
    } catch (const std::exception& e) {
        sys::WipeSecret(s.password);
        ui::MessageDlg(std::string("Problemas no envio do e-mail...\r") + e.what(), ui::MsgDlgType::Error, ui::mbOK);
        return;
    }
    sys::WipeSecret(s.password);

    // A server without authentication remembers no password: the stored one is cleared.
    if (!d.autentica)
        lembra = false;
    std::optional<std::string> selada;
    if (lembra && chave)
        selada = sys::SealSecret(*chave, senha.texto);
    GravaEscolha(d.empresa, lembra, selada);
    if (lembra && !selada)
        ui::MessageDlg("A senha não foi lembrada: a instalação não tem a chave das senhas (CREDENTIAL KEY).",
                       ui::MsgDlgType::Warning, ui::mbOK);
}

} // namespace zepta::purchase_orders

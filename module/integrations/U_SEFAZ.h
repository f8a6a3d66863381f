#pragma once
// The taxpayer-registration lookup: asks the tax authority, through the plant's fiscal-document
// manager, for the registration of a CNPJ in a state, and tells whether it is enabled. Answers
// are kept for a day in ZEPTA.CACHE_CADASTRO.
#include "platform/net/Http.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

#include <chrono>
#include <string>

namespace platform::db {
class Connection;
class DatabaseComponent;
}

namespace zepta::integrations {

class TF_CEP;

enum class TTipoDocumentoConsulta { tdCNPJ, tdIE, tdCPF };

struct TXMLCadastro {
    std::string XML;
    std::string SituacaoRetorno; // cStat
    std::string MotivoRetorno; // xMotivo or the reason of a failure
    std::string SituacaoCadastro; // cSit
    std::string Nome, Fantasia, CNPJ, IE, Endereco, Numero, Bairro, Cidade, CEP, UF, RegimeApuracao, CNAE;
};

// The text between the first "<tag>" and the first "</tag>", when both occur; else empty.
std::string GetValueTag(const std::string& sTag, const std::string& sXML);
bool FindString(const std::string& sSubString, const std::string& sString);

// The manager's base address: a host without a scheme is reached over https; the port follows ":".
std::string UrlBaseManager(const std::string& host, const std::string& porta);

class TF_SEFAZ : public platform::ui::TForm {
public:
    ZEPTA_UI_CLASS(TF_SEFAZ, platform::ui::TForm)
    // Reads and writes through the shared connection of the database component (the library's
    // Database1 by default).
    TF_SEFAZ(platform::ui::Component* owner, platform::db::DatabaseComponent& database);
    explicit TF_SEFAZ(platform::ui::Component* owner);

    // 0: registration found and enabled; 1: found and not enabled; -1: no usable answer.
    // The manager's parameters are those of the company CodigoEmpresa (of the session's current
    // company when it is 0).
    int ConsultaCNPJ(double CodigoEmpresa, const std::string& CNPJ, const std::string& UF);
    // Shows the dialog for the CNPJ: the user chooses the state, the registration is looked up
    // and its address compared with the address of its postal code; returns _Resultado (0 or 1
    // as ConsultaCNPJ, 0 also when the postal code was found, 3 postal code not found, 9 postal
    // code service failed, -1 no usable answer).
    int ConsultaNovoCNPJ(double CodigoEmpresa, const std::string& CNPJ);
    void Inicializa(double CodigoEmpresa);
    std::string NomeDocumento() const;

    TXMLCadastro XMLCadastro;

    double _CodigoEmpresa = 0;
    TTipoDocumentoConsulta _TipoDocumento = TTipoDocumentoConsulta::tdCNPJ;
    std::string _Documento;
    int _Resultado = -1;

    platform::ui::TComboBox* cmbUF = nullptr;
    platform::ui::TEdit* edDocumento = nullptr;
    platform::ui::TLabel* LTipoDocumento = nullptr;
    platform::ui::TLabel* LProgresso = nullptr;
    platform::ui::TButton* cxButton1 = nullptr;
    platform::ui::TPanel* Panel1 = nullptr;
    platform::ui::TLabel* L_nome = nullptr;
    platform::ui::TRadioButton* R_endereco1 = nullptr;
    platform::ui::TRadioButton* R_endereco2 = nullptr;
    platform::ui::TLabel* L_cep = nullptr;
    platform::ui::TButton* b_confirmar = nullptr;
    platform::net::HttpClient IdHTTP1;
    TF_CEP* _F_CEP = nullptr; // the postal-code lookup, created and freed with the form
    std::chrono::milliseconds TempoLimite {12000}; // read time-out of the manager

    void FormShow(platform::ui::Component* Sender);
    // "Prosseguir": looks the registration up in the chosen state and checks its postal code.
    void cxButton1Click(platform::ui::Component* Sender);
    // "Confirmar": takes the postal code's address when it was chosen, and closes with OK.
    void b_confirmarClick(platform::ui::Component* Sender);

private:
    platform::db::Connection& conexao();
    void Progresso(const std::string& texto);
    // Fetches the answer for the CNPJ and state into cadastro (the manager, or the day's cache).
    void ConsultaSefaz(double codigoEmpresa, const std::string& cnpj, const std::string& uf, TXMLCadastro& cadastro);
    // Fills the registration's texts from one infCad block (or the whole answer).
    void LeCadastro(const std::string& bloco, const std::string& uf, bool endereco, bool cepSoDigitos,
                    TXMLCadastro& cadastro);
    void MostraCadastro();

    platform::db::DatabaseComponent* database_ = nullptr;
};

} // namespace zepta::integrations

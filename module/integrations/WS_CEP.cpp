/*
 * Turns postal-code and address lookups into SOAP calls and their answers into CepStruct rows.
 * ProxyServicoCep settles the endpoint, from its argument or from the configured host by way of
 * EnderecoServicoCep, and returns a ProxyCep behind the IVXQCep interface. Both operations only
 * name their arguments and pass them to chama, which builds the envelope data, sends it and reads
 * the rows back. The endpoint, the time limit and the HTTP client are fixed when the proxy is
 * built.
 */
#include "module/integrations/WS_CEP.h"

#include "module/base/ConfiguracaoInstalacao.h"
#include "platform/net/Soap.h"
#include "platform/sys/Text.h"

#include <stdexcept>

namespace zepta::integrations {

namespace net = platform::net;

namespace {

class ProxyCep : public IVXQCep {
public:
    ProxyCep(std::string endpoint, net::HttpClient* cliente, std::chrono::milliseconds tempoLimite)
        : endpoint_(std::move(endpoint))
        , tempoLimite_(tempoLimite)
    {
        // A client passed in is only borrowed, while proprio_ owns the one made here; cliente_
        // points at whichever is in use, so chama needs no distinction.
        if (cliente == nullptr) {
            proprio_ = std::make_unique<net::HttpClient>();
            cliente = proprio_.get();
        }
        cliente_ = cliente;
    }

    CepStructArray ConsultaCep(const std::string& pHashAut, const std::string& cep, const std::string& pInfo) override
    {
        return chama("ConsultaCep", {{"pHashAut", pHashAut}, {"cep", cep}, {"pInfo", pInfo}});
    }

    CepStructArray ConsultaEndereco(const std::string& pHashAut, const std::string& endereco, const std::string& bairro,
                                    const std::string& nome_munic, const std::string& uf, int limit,
                                    const std::string& pInfo) override
    {
        return chama("ConsultaEndereco",
                     {{"pHashAut", pHashAut},
                      {"endereco", endereco},
                      {"bairro", bairro},
                      {"nome_munic", nome_munic},
                      {"uf", uf},
                      {"limit", std::to_string(limit), "xsd:int"},
                      {"pInfo", pInfo}});
    }

private:
    CepStructArray chama(const std::string& operacao, std::vector<net::SoapArgument> argumentos)
    {
        net::SoapCall c;
        c.endpoint = endpoint_;
        c.nameSpace = kNamespaceIVXQCep;
        c.operation = operacao;
        std::string acao = kSoapActionIVXQCep;
        // The 15 is the length of "%operationName%", so ConsultaCep gives
        // "urn:U_VXQ-IVXQCep#ConsultaCep". The marker must stay in the constant: without it find
        // returns npos and replace throws std::out_of_range.
        acao.replace(acao.find("%operationName%"), 15, operacao);
        c.soapAction = acao;
        c.arguments = std::move(argumentos);
        c.timeout = tempoLimite_;
        // Connecting may not take longer than the whole call, so a short tempoLimite lowers this
        // limit too.
        c.connectTimeout = std::min(c.connectTimeout, tempoLimite_);
        // Every call carries the service's authentication value.
        c.service = "CEP";
        c.carriesSecret = true;
        const net::SoapValue retorno = net::CallSoap(*cliente_, c);
        CepStructArray r;
        // The values are placed by position and must follow the field order of CepStruct. An
        // answer without children gives an empty array.
        for (const net::SoapValue& item : retorno.children)
            r.push_back({item.childText("cod_munic"), item.childText("cep"), item.childText("endereco"),
                         item.childText("uf"), item.childText("nome_munic"), item.childText("bairro")});
        return r;
    }

    std::string endpoint_;
    std::chrono::milliseconds tempoLimite_;
    std::unique_ptr<net::HttpClient> proprio_;
    net::HttpClient* cliente_ = nullptr;
};

} // namespace

std::string EnderecoServicoCep(const std::string& host)
{
    std::string h = platform::sys::trim(host);
    while (!h.empty() && h.back() == '/')
        h.pop_back();
    const std::string minusculas = platform::sys::lowerCase(h);
    if (minusculas.rfind("http://", 0) != 0 && minusculas.rfind("https://", 0) != 0)
        h = "https://" + h;
    return h + kCaminhoSoapIVXQCep;
}

std::unique_ptr<IVXQCep> ProxyServicoCep(const std::string& Addr, net::HttpClient* HTTPRIO,
                                         std::chrono::milliseconds tempoLimite)
{
    std::string endpoint = Addr;
    // A given Addr is used exactly as it stands, with no scheme or path added; only the configured
    // host goes through EnderecoServicoCep.
    if (endpoint.empty()) {
        const auto host = base::ConfiguracaoInstalacao::Le().HostCep;
        if (!host)
            throw std::runtime_error("O endereço do serviço de CEP não foi configurado.");
        endpoint = EnderecoServicoCep(*host);
    }
    return std::make_unique<ProxyCep>(std::move(endpoint), HTTPRIO, tempoLimite);
}

} // namespace zepta::integrations

#pragma once
// The suite's postal-code web service (interface IVXQCep): the address of a postal code, or the
// postal codes of an address, as SOAP calls in the RPC style over HTTP with time-outs. Every call
// carries the service's authentication value and the client identification, which come from the
// installation settings, so a call goes only over https or to this machine; an answer is read up
// to 1 MB.
#include "platform/net/Http.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace zepta::integrations {

inline constexpr const char* kNamespaceIVXQCep = "urn:U_VXQ-IVXQCep";
// The SOAP action of an operation: this text with "%operationName%" replaced by its name.
inline constexpr const char* kSoapActionIVXQCep = "urn:U_VXQ-IVXQCep#%operationName%";
// Where the service's SOAP endpoint lies on its host.
inline constexpr const char* kCaminhoSoapIVXQCep = "/WS/ConsultaCepWS.dll/soap/IVXQCep";

// One answer element ("CepStruct" of the namespace "urn:ActionWebService").
struct CepStruct {
    std::string cod_munic; // IBGE city code
    std::string cep; // eight digits
    std::string endereco;
    std::string uf;
    std::string nome_munic;
    std::string bairro;
};
using CepStructArray = std::vector<CepStruct>;

class IVXQCep {
public:
    virtual ~IVXQCep() = default;
    virtual CepStructArray ConsultaCep(const std::string& pHashAut, const std::string& cep,
                                       const std::string& pInfo) = 0;
    virtual CepStructArray ConsultaEndereco(const std::string& pHashAut, const std::string& endereco,
                                            const std::string& bairro, const std::string& nome_munic,
                                            const std::string& uf, int limit, const std::string& pInfo) = 0;
};

// The SOAP endpoint for a host setting (scheme, host and port; https when no scheme is given).
std::string EnderecoServicoCep(const std::string& host);

// The proxy of the service at the SOAP endpoint `Addr`; an empty address means the configured
// host's endpoint (std::runtime_error when no host is configured). Calls go through `HTTPRIO`
// when given (it must outlive the proxy), else through a client of the proxy's own. `tempoLimite`
// bounds each whole exchange. Transport failures and the service's faults raise
// platform::net::NetError (SoapFault for a fault).
std::unique_ptr<IVXQCep> ProxyServicoCep(const std::string& Addr = {}, platform::net::HttpClient* HTTPRIO = nullptr,
                                         std::chrono::milliseconds tempoLimite = std::chrono::seconds(30));

} // namespace zepta::integrations

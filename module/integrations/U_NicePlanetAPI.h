#pragma once
// The client of the socio-environmental monitoring service (the API row "SMGEO" of the
// integration tables): it finds the service's address, login and resource paths in the
// integration tables, logs in for a token, asks the service to monitor an order's rural property
// or reads the state of an earlier request back, and writes one integration-log row per
// operation through ZEPTA_MAT.PKG_INTEGRACAO_LOG on the shared connection (the log table commits
// on its own). The order detail creates one client per click and frees it afterwards.
//
// Every request has a connect and a total time-out; the token and the password are never logged.
#include "platform/sys/DateTime.h"

#include <chrono>
#include <optional>
#include <string>

namespace platform::db {
class Connection;
class DatabaseComponent;
}

namespace zepta::integrations {

// One integration-log row.
struct TResultado {
    bool result = false;
    std::string jsonEnvio;
    std::string jsonRetorno;
    std::string mensagemRetorno;
    std::string situacaoIntegracao;
    std::string chave;
    std::string situacao;
};

struct TAutenticacao {
    std::string status; // "Autenticado" with a token
    std::string smessage; // the service's message when refused
    std::string token;
    std::string jsonEnviado; // the login document, without the password
    std::string jsonRetorno; // the answer, without the token
};

struct TPecuarista {
    std::string idPecuarista;
    std::string status;
};

struct TPropriedade {
    std::string idPropriedade;
    TPecuarista pecuarista;
    std::string idVinculo;
    std::string status;
    std::string jsonEnvio;
    std::string jsonRetorno;
};

// One monitoring request as the service describes it. A field the operation does not fill stays
// as the caller gave it; dates are empty when the service gave none that can be read.
struct TMonitoramento {
    std::string idSolicitacao;
    std::optional<platform::sys::DateTime> data_solicitacao;
    std::string observacoes;
    std::string parecer;
    std::string status_solicitacao;
    std::string status_solicitacao_descricao;
    std::optional<platform::sys::DateTime> data_conclusao;
    std::string status_compra;
    std::string status_servico;
    std::string status_monitoramento;
    std::string status_monitoramento_descricao;
    std::string smessage;
    std::string monitoramento;
    std::string bioma;
    std::string latitude;
    std::string longitude;
    std::string coordenadas_alteradas;
    std::string tipo_monitoramento;
    std::optional<platform::sys::DateTime> data_monitoramento;
    std::string analista;
    std::string anotacoes;
    std::string status;
    std::string latitudeDecimal;
    std::string longitudeDecimal;
    std::string id_smba;
    std::string nao_teve_comercializacao;
    std::optional<platform::sys::DateTime> data_cadastro_partida;
    std::string user_alteracao_partida;
    std::string blockChainHash;
    std::string analise_cartografica_complemento;
    std::string analise_cartografica_parecer;
    std::string pdf;
};

enum class tMetodo { POST, GET, PUT };

// The descriptions of a request's and of a monitoring's status code ("0" to "3"); any other code
// gives nullopt (the description is left as it was).
std::optional<std::string> DescricaoSolicitacao(const std::string& codigo);
std::optional<std::string> DescricaoMonitoramento(const std::string& codigo);

class tNicePlanetAPI {
public:
    // Reads the "SMGEO" API row on the component's shared connection.
    explicit tNicePlanetAPI(platform::db::DatabaseComponent& dataBase);
    ~tNicePlanetAPI();
    tNicePlanetAPI(const tNicePlanetAPI&) = delete;
    tNicePlanetAPI& operator=(const tNicePlanetAPI&) = delete;

    // Logs in; an empty token with the service's message when refused. A failure of the request
    // raises "Autenticação SMGEO - " and the reason. Writes the log row (key prefixo + " " + chave).
    TAutenticacao autenticacao(const std::string& chave, const std::string& prefixo);

    // A new monitoring request for the order's property (idSolicitacao empty) or the refresh of
    // the request idSolicitacao. Every failure ends in the record (and in a warning when
    // exibirMensagem); only a failure to write the last log row raises.
    TMonitoramento obterMonitoramento(const std::string& car, const std::string& unidade_origem,
                                      const std::string& id_ordem_compra_gado, const std::string& idSolicitacao,
                                      bool exibirMensagem, const std::string& prioridade, const std::string& observacao,
                                      const std::string& id_propriedade_rural);

    // The service's ids of a property (and its link) and of its seller, as stored: the given
    // property's first, else the order's.
    TPropriedade listarPropriedadeOffline(const std::string& id_ordem_compra_gado,
                                          const std::string& id_propriedade_rural);
    TPecuarista listarPecuaristaOffline(const std::string& id_ordem_compra_gado,
                                        const std::string& id_propriedade_rural);

    // "yyyy-mm-dd hh:nn:ss" as "dd/mm/yyyy hh:nn:ss"; a blank text gives an empty one.
    static std::string DataJsonParaTexto(const std::string& texto);

    // The last resource looked up: its full address and its key (0 when none).
    const std::string& ServicoHost() const { return FServicoHost; }
    int ServicoIdRecurso() const { return FServicoIdRecurso; }

    // Limits of every request, so that a silent service never holds the screen for ever.
    static inline std::chrono::milliseconds TempoConexao {10'000};
    static inline std::chrono::milliseconds TempoLimite {30'000};

private:
    void CarregaDadosAPI(double idApi);
    bool BuscaRecurso(const std::string& nomeRecurso);
    // BuscaRecurso, failing when the resource cannot be found at all.
    void RecursoObrigatorio(const std::string& nomeRecurso);
    std::string RequisicaoJson(const std::string& url, const std::string& json, tMetodo metodo,
                               const std::string& token);
    void RegistraLogIntegracao(const std::string& chave, const std::string& identificador, const TResultado& resultado,
                               int idRecurso);

    platform::db::Connection& FDataBase;
    std::string FHost;
    std::string FUsuario;
    std::string FSenha;
    std::string FDominio;
    std::string FServico;
    std::string FServicoHost;
    int FServicoIdRecurso = 0;
};

} // namespace zepta::integrations

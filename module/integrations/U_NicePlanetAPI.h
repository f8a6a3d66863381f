#pragma once
// The client of the socio-environmental monitoring service (the API row "SMGEO" of the
// integration tables): it finds the service's address, login and resource paths in the
// integration tables, logs in for a token, asks the service to monitor an order's rural property
// or reads the state of an earlier request back, and writes one integration-log row per
// operation through ZEPTA_MAT.PKG_INTEGRACAO_LOG on the shared connection (the log table commits
// on its own). The order detail creates one client per click and frees it afterwards.
//
// Every request has a connect and a total time-out and an answer of at most 1 MB; the login and
// every request that carries the token go only over https or to this machine (the network layer
// refuses them otherwise, before anything is sent); the token and the password are never logged.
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

struct TArquivo {
    std::string idArquivo;
    std::string url;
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

struct TVinculo {
    std::string idVinculo;
    std::string status;
};

struct TNFe {
    std::string idNFe;
    std::string status;
};

struct TGTA {
    std::string idGTA;
    std::string status;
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

    // The service's ids of a property (and its link) and of its seller, as stored: the order's
    // first, else the given property's.
    TPropriedade listarPropriedadeOffline(const std::string& id_ordem_compra_gado,
                                          const std::string& id_propriedade_rural);
    TPecuarista listarPecuaristaOffline(const std::string& id_ordem_compra_gado,
                                        const std::string& id_propriedade_rural);

    // Online lookups: the seller of a CPF or CNPJ, the property of a CAR (with its seller).
    // Failures end in the result's status and a log row.
    TPecuarista listarPecuarista(const std::string& cpf, const std::string& id_ordem_compra_gado);
    TPropriedade listarPropriedade(const std::string& car, const std::string& id_ordem_compra_gado,
                                   const std::string& tokenMonitoramento);

    // Register or update a record at the service: the key is ours (it names the log row), the
    // document is sent as given and the answer comes back in jsonRetorno. Every failure ends in
    // the result: an empty id and the reason in status.
    TPecuarista inserirPecuarista(const std::string& idPecuarista, const std::string& jsonEnvio,
                                  std::string& jsonRetorno);
    TPecuarista alterarPecuarista(const std::string& idPecuarista, const std::string& jsonEnvio,
                                  std::string& jsonRetorno);
    TPropriedade inserirPropriedade(const std::string& idPropriedade, const std::string& jsonEnvio,
                                    std::string& jsonRetorno);
    TPropriedade alterarPropriedade(const std::string& idPropriedade, const std::string& jsonEnvio,
                                    std::string& jsonRetorno);
    TVinculo inserirVinculo(const std::string& idVinculo, const std::string& jsonEnvio, std::string& jsonRetorno);
    TVinculo alterarVinculo(const std::string& idVinculo, const std::string& jsonEnvio, std::string& jsonRetorno);
    // The file documents name a local file under "file", sent as a multipart form.
    TArquivo inserirArquivoPecuarista(const std::string& idArquivo, const std::string& jsonEnvio,
                                      std::string& jsonRetorno);
    TArquivo alterarArquivoPecuarista(const std::string& idArquivo, const std::string& jsonEnvio,
                                      std::string& jsonRetorno);
    TArquivo inserirArquivoPropriedade(const std::string& idArquivo, const std::string& jsonEnvio,
                                       std::string& jsonRetorno);
    TArquivo alterarArquivoPropriedade(const std::string& idArquivo, const std::string& jsonEnvio,
                                       std::string& jsonRetorno);
    TNFe inserirNFe(const std::string& idNFe, const std::string& jsonEnvio, std::string& jsonRetorno);
    TNFe alterarNFe(const std::string& idNFE, const std::string& jsonEnvio, std::string& jsonRetorno);
    TGTA inserirGTA(const std::string& idGTA, const std::string& jsonEnvio, std::string& jsonRetorno);

    // "yyyy-mm-dd hh:nn:ss" as "dd/mm/yyyy hh:nn:ss"; a blank text gives an empty one.
    static std::string DataJsonParaTexto(const std::string& texto);
    // The 1-based position of the last occurrence of a character; 0 when absent.
    static std::size_t PosicaoUltima(const std::string& texto, char caractere);
    // The text up to and including its last "}" (empty without one).
    static std::string CopiaAteUltimaChave(const std::string& texto);
    // {"Erro": message}, the message written as a JSON string.
    static std::string JsonErroTexto(const std::string& mensagem);

    // How one register or update member calls the service (its table is in the source), and
    // what it read back.
    struct MembroCadastro;
    struct Cadastrado {
        std::string id, url, status;
    };

    // The part of the API's URL after its second ":" (the port and what follows it).
    const std::string& Porta() const { return FPorta; }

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
    std::string RequisicaoMultipart(const std::string& url, const std::string& json, tMetodo metodo,
                                    const std::string& token);
    Cadastrado Cadastra(const MembroCadastro& membro, const std::string& chave, const std::string& jsonEnvio,
                        std::string& jsonRetorno);
    void RegistraLogIntegracao(const std::string& chave, const std::string& identificador, const TResultado& resultado,
                               int idRecurso);

    platform::db::Connection& FDataBase;
    std::string FHost;
    std::string FPorta;
    std::string FUsuario;
    std::string FSenha;
    std::string FDominio;
    std::string FServico;
    std::string FServicoHost;
    int FServicoIdRecurso = 0;
};

} // namespace zepta::integrations

#pragma once
// Tables between the columns of a dataset and the fields of an outside API's JSON document,
// with the JSON type of each value: one for a bank-slip API and one for a cattle-traceability
// API. They are built when the library is loaded and freed when it is unloaded.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zepta::integrations {

enum TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

// One mapping: a dataset column, the API's field, and the JSON type of the value.
class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(std::string ANomeColunaDataSet, std::string ANomeColunaAPI, TJSONTipoCampo ATipoDoCampoJSon)
        : FNomeColunaDataSet(std::move(ANomeColunaDataSet))
        , FNomeColunaAPI(std::move(ANomeColunaAPI))
        , FTipoDoCampoJSON(ATipoDoCampoJSon)
    {
    }

    const std::string& NomeColunaDataSet() const { return FNomeColunaDataSet; }
    void SetNomeColunaDataSet(std::string v) { FNomeColunaDataSet = std::move(v); }
    const std::string& NomeColunaAPI() const { return FNomeColunaAPI; }
    void SetNomeColunaAPI(std::string v) { FNomeColunaAPI = std::move(v); }
    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }
    void SetTipoDoCampoJSON(TJSONTipoCampo v) { FTipoDoCampoJSON = v; }

private:
    std::string FNomeColunaDataSet;
    std::string FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};

// A list of mappings, each under its key and owned by the list, in the order they were added.
class ListaDeDadosParaJSON {
public:
    struct Entrada {
        std::string Chave;
        std::unique_ptr<TDeDadosParaJSON> Dados;
    };
    void Add(std::string chave, std::unique_ptr<TDeDadosParaJSON> dados)
    {
        entradas_.push_back({std::move(chave), std::move(dados)});
    }
    int Count() const { return static_cast<int>(entradas_.size()); }
    const Entrada& operator[](int i) const { return entradas_.at(static_cast<std::size_t>(i)); }

private:
    std::vector<Entrada> entradas_;
};

// The bank-slip API's five lists (slip, print type, assignor, account, agreement), built when
// the library is loaded.
const std::vector<ListaDeDadosParaJSON>& DadosBoletoParaJSON();

// The cattle-traceability API's eight lists.
const std::vector<ListaDeDadosParaJSON>& DadosRastreabilidadeParaJSON();

} // namespace zepta::integrations

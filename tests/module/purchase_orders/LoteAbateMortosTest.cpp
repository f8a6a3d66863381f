// The dead-animal checks of a lot's closing, in their order, with their messages.
#include "module/purchase_orders/lots/U_LoteAbateQuantidadeMortos.h"

#include <gtest/gtest.h>

#include <string>

using namespace zepta::purchase_orders;

TEST(LoteAbateMortos, ChecksInTheirOrder)
{
    const MortosLote bom {.TipificacaoMortos = 7,
                          .TipificacaoSequestro = 8,
                          .MortosViagem = 2,
                          .MortosSequestro = 1,
                          .PesagensViagem = 2,
                          .PesagensSequestro = 1,
                          .Recebidos = 30,
                          .Pesadas = 30};
    EXPECT_EQ(RecusaMortosLote(bom), std::nullopt) << "as many weighed as received";
    struct Caso {
        MortosLote m;
        std::string inicio;
    };
    auto com = [&bom](auto muda) {
        MortosLote m = bom;
        muda(m);
        return m;
    };
    const Caso casos[] = {
        // both typings missing: the in-transit one is named first
        {com([](MortosLote& m) { m.TipificacaoMortos = 0, m.TipificacaoSequestro = 0; }),
         "Atenção! Não existe Destino parametrizado para Animais Mortos em Viagem"},
        {com([](MortosLote& m) { m.TipificacaoSequestro = 0, m.MortosSequestro = 5; }),
         "Atenção! Não existe Destino parametrizado para Animais Mortos em Sequestro"},
        // both counts wrong: sequestration first
        {com([](MortosLote& m) { m.MortosSequestro = 0, m.MortosViagem = 1; }),
         "\"Atenção! A quantidade de animais mortos em sequestro não confere"},
        // corrals show 2 dead in transit, the weighings carry the typing once
        {com([](MortosLote& m) { m.PesagensViagem = 1; }),
         "\"Atenção! A quantidade de animais mortos em Viagem não confere"},
        {com([](MortosLote& m) { m.Pesadas = 31; }),
         "\"Operação não permitida! Quantidade de animais Pesadas(31) ultrapassou a quantidade Recebida(30)!"},
    };
    for (const Caso& c : casos) {
        const auto r = RecusaMortosLote(c.m);
        ASSERT_TRUE(r.has_value()) << c.inicio;
        EXPECT_EQ(r->Mensagem.substr(0, c.inicio.size()), c.inicio);
        EXPECT_EQ(r->Tipo, platform::ui::MsgDlgType::Warning);
    }
}

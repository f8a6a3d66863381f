#pragma once
// The e-mail of the purchase order: the printed order as the attachment "ORDEM_COMPRA.PDF" sent to
// the seller from the buyer's mailbox of the order's company, through the network layer's SMTP
// sender. The mailbox password is asked when the server needs it; when the buyer asks to
// remember it, it is kept sealed under the installation's credential key (never in clear, never
// shown back).
#include <string>

namespace zepta::purchase_orders {

class TRelatorioOrdemCompra;

// Asks, then sends the order's printed PDF (from its report) to the order's seller.
void EnviaOrdemPorEmail(TRelatorioOrdemCompra& relatorio, double ordem);

// Trust anchors (PEM) for the mail server's certificate in place of the system's; empty: the
// system's (the tests' loopback server sets its own).
std::string& CertificadosServidorEmail();

} // namespace zepta::purchase_orders

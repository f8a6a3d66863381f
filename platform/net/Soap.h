#pragma once
// SOAP 1.1 calls in the RPC/encoded style: the envelope is built with an XML library, posted over
// the HTTP client, and the answer's return value read back as a small tree of elements.
#include "platform/net/Http.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::net {

// The service's Fault answer; what() carries the fault string.
class SoapFault : public NetError {
public:
    SoapFault(const std::string& message, std::string faultCode)
        : NetError(ErrorKind::BadAnswer, message)
        , faultCode_(std::move(faultCode))
    {
    }
    const std::string& faultCode() const noexcept { return faultCode_; }

private:
    std::string faultCode_;
};

struct SoapArgument {
    std::string name;
    std::string value;
    std::string xsdType = "xsd:string"; // the xsi:type written on the argument
};

// One element of an answer: its local name (no prefix), its text, and its child elements.
struct SoapValue {
    std::string name;
    std::string text;
    std::vector<SoapValue> children;

    // The first child of that local name, or nullptr.
    const SoapValue* child(std::string_view childName) const;
    // The text of the first child of that local name, or "".
    std::string childText(std::string_view childName) const;
};

struct SoapCall {
    std::string endpoint; // the service's URL
    std::string nameSpace; // of the operation's element
    std::string operation;
    std::string soapAction; // the SOAPAction header's value
    std::vector<SoapArgument> arguments; // in order
    std::chrono::milliseconds connectTimeout = kDefaultConnectTimeout;
    std::chrono::milliseconds timeout = kDefaultTimeout;
    std::string caFile;
    std::size_t maxAnswer = kDefaultMaxAnswer;
    std::string service; // named in the messages of a refused call
    bool carriesSecret = false; // an argument is a login or an authentication value (see Request)
};

// The envelope text of a call.
std::string BuildSoapEnvelope(const std::string& nameSpace, const std::string& operation,
                              const std::vector<SoapArgument>& arguments);

// The return value of an answer envelope: the first child of the Body's response element, with
// multi-reference values (href="#id") resolved. A Fault raises SoapFault; a text that is not a
// SOAP envelope raises NetError(BadAnswer).
SoapValue ParseSoapResponse(std::string_view envelope);

// Posts the call and reads its return value. Transport failures as HttpClient::send; an HTTP error
// status raises NetError(HttpStatus) unless its body is a SOAP Fault (then SoapFault).
SoapValue CallSoap(HttpClient& client, const SoapCall& call);

} // namespace platform::net

/*
 * Turns a call into a SOAP 1.1 envelope, posts it and reads the answer's XML into a SoapValue
 * tree. CallSoap sends what BuildSoapEnvelope returns and gives the answer to ParseSoapResponse,
 * which raises a Fault or passes the first element of the response to Convert. The ids in the Body
 * are collected first, so that Convert can follow href references. The tree holds copies of its
 * strings and outlives the parsed document.
 */
#include "platform/net/Soap.h"

#include <pugixml.hpp>

#include <map>
#include <sstream>

namespace platform::net {

namespace {

constexpr const char* kEnvelopeNs = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr const char* kEncodingNs = "http://schemas.xmlsoap.org/soap/encoding/";
constexpr int kMaxDepth = 64;

// Services choose their own prefixes, so elements are matched without them: "SOAP-ENV:Body" and
// "soap:Body" both give "Body". The view points into the given name and lasts only as long as it
// does.
std::string_view LocalName(const char* name)
{
    std::string_view n(name);
    size_t colon = n.find(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

pugi::xml_node FirstElement(pugi::xml_node parent)
{
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element)
            return n;
    return {};
}

pugi::xml_node ChildByLocalName(pugi::xml_node parent, std::string_view name)
{
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && LocalName(n.name()) == name)
            return n;
    return {};
}

[[noreturn]] void Bad(const std::string& message) { throw NetError(ErrorKind::BadAnswer, message); }

using IdMap = std::map<std::string, pugi::xml_node, std::less<>>;

// Goes in document order, a parent before its children. emplace keeps an existing entry, so the
// first element wins when an id is repeated.
void CollectIds(pugi::xml_node node, IdMap& ids)
{
    for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element)
            continue;
        if (pugi::xml_attribute id = n.attribute("id"))
            ids.emplace(id.value(), n);
        CollectIds(n, ids);
    }
}

// With an href, the name stays that of the referring element while text and children come from the
// target: a "return" element with href="#id1" gives a value named "return" holding the content of
// the element whose id is "id1".
SoapValue Convert(pugi::xml_node node, const IdMap& ids, int depth)
{
    // References can form a loop, which only this count ends. The result starts at 0, so level 64
    // is still accepted and level 65 raises.
    if (depth > kMaxDepth)
        Bad("Resposta SOAP aninhada demais.");
    SoapValue value;
    value.name = std::string(LocalName(node.name()));
    pugi::xml_node content = node;
    if (pugi::xml_attribute href = node.attribute("href")) {
        std::string_view ref = href.value();
        if (!ref.empty() && ref.front() == '#')
            ref.remove_prefix(1);
        auto it = ids.find(ref);
        if (it == ids.end())
            Bad("Resposta SOAP com referência desconhecida: \"" + std::string(ref) + "\".");
        content = it->second;
    }
    value.text = content.text().get();
    for (pugi::xml_node n = content.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element)
            value.children.push_back(Convert(n, ids, depth + 1));
    return value;
}

} // namespace

const SoapValue* SoapValue::child(std::string_view childName) const
{
    for (const SoapValue& c : children)
        if (c.name == childName)
            return &c;
    return nullptr;
}

std::string SoapValue::childText(std::string_view childName) const
{
    const SoapValue* c = child(childName);
    return c ? c->text : std::string();
}

std::string BuildSoapEnvelope(const std::string& nameSpace, const std::string& operation,
                              const std::vector<SoapArgument>& arguments)
{
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node env = doc.append_child("SOAP-ENV:Envelope");
    env.append_attribute("xmlns:SOAP-ENV") = kEnvelopeNs;
    env.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    env.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    env.append_attribute("xmlns:SOAP-ENC") = kEncodingNs;
    pugi::xml_node body = env.append_child("SOAP-ENV:Body");
    body.append_attribute("SOAP-ENV:encodingStyle") = kEncodingNs;
    // The prefix is declared on this same element just below. Element names are written as given,
    // so the operation and argument names must already be valid XML names; argument values are
    // escaped by pugixml.
    pugi::xml_node op = body.append_child(("NS1:" + operation).c_str());
    op.append_attribute("xmlns:NS1") = nameSpace.c_str();
    for (const SoapArgument& a : arguments) {
        pugi::xml_node arg = op.append_child(a.name.c_str());
        arg.append_attribute("xsi:type") = a.xsdType.c_str();
        arg.text().set(a.value.c_str());
    }
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

SoapValue ParseSoapResponse(std::string_view envelope)
{
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(envelope.data(), envelope.size());
    if (!parsed)
        Bad(std::string("Resposta SOAP inválida: ") + parsed.description() + ".");
    pugi::xml_node env = FirstElement(doc);
    if (!env || LocalName(env.name()) != "Envelope")
        Bad("Resposta SOAP inválida: falta o envelope.");
    pugi::xml_node body = ChildByLocalName(env, "Body");
    if (!body)
        Bad("Resposta SOAP inválida: falta o corpo.");
    pugi::xml_node response = FirstElement(body);
    if (!response)
        Bad("Resposta SOAP vazia.");
    // Tested before the return value is looked for, else the fault's first child would pass for a
    // result. A missing detail reads as empty text, and the code replaces an empty fault string in
    // the message.
    if (LocalName(response.name()) == "Fault") {
        std::string code = ChildByLocalName(response, "faultcode").text().get();
        std::string fault = ChildByLocalName(response, "faultstring").text().get();
        throw SoapFault("O serviço SOAP recusou a chamada: " + (fault.empty() ? code : fault), code);
    }
    IdMap ids;
    // Starts at the Body because multi-reference elements may stand beside the response element
    // rather than inside it.
    CollectIds(body, ids);
    pugi::xml_node result = FirstElement(response);
    // An operation that returns nothing is not an error: the caller gets a value with no text and
    // no children.
    if (!result) {
        SoapValue empty;
        empty.name = "return";
        return empty;
    }
    return Convert(result, ids, 0);
}

SoapValue CallSoap(HttpClient& client, const SoapCall& call)
{
    Request request;
    request.method = Method::Post;
    request.url = call.endpoint;
    request.body = BuildSoapEnvelope(call.nameSpace, call.operation, call.arguments);
    request.header("Content-Type", "text/xml; charset=utf-8");
    // SOAP 1.1 wants the action between double quotes.
    request.header("SOAPAction", "\"" + call.soapAction + "\"");
    request.connectTimeout = call.connectTimeout;
    request.timeout = call.timeout;
    request.caFile = call.caFile;
    request.maxAnswer = call.maxAnswer;
    request.service = call.service;
    request.carriesSecret = call.carriesSecret;
    Response response = client.send(request);
    if (response.status >= 400) {
        // A SOAP 1.1 service answers a fault with status 500 and the fault in the body.
        try {
            (void)ParseSoapResponse(response.body);
        } catch (const SoapFault&) {
            // SoapFault derives from NetError, so its handler has to come first; otherwise the
            // fault would be swallowed below and reported as a bare status. An envelope that
            // parses without a fault also ends in the status error.
            throw;
        } catch (const NetError&) {
            // Not a fault envelope: report the status.
        }
        std::string message = "O serviço SOAP respondeu com o status " + std::to_string(response.status) + ".";
        throw NetError(ErrorKind::HttpStatus, message, response.status, response.body);
    }
    return ParseSoapResponse(response.body);
}

} // namespace platform::net

// Authenticode signatures as Windows judges them: WinVerifyTrust, and the signer's subject read
// from the signature itself.
#include "platform/Trust.h"

#include <vector>

#include "platform/Codepage.h"
#include "platform/windows/Win32.h"
// After windows.h, whose types they use.
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

namespace platform {
namespace {

using Kind = SystemSignatureVerdict::Kind;

Kind KindOf(LONG result) {
  switch (static_cast<HRESULT>(result)) {
    case ERROR_SUCCESS:
      return Kind::Valid;
    case TRUST_E_NOSIGNATURE:
    case TRUST_E_SUBJECT_FORM_UNKNOWN:
      return Kind::Unsigned;
    case TRUST_E_BAD_DIGEST:
      return Kind::Broken;
    case CRYPT_E_BAD_ENCODE:
    case CRYPT_E_BAD_MSG:
    case CRYPT_E_UNEXPECTED_MSG_TYPE:
    case TRUST_E_NO_SIGNER_CERT:
    case TRUST_E_CERT_SIGNATURE:
    case NTE_BAD_SIGNATURE:
      return Kind::Damaged;
    // The signature matches; the certificate's way to an authority fails.
    case CERT_E_UNTRUSTEDROOT:
    case CERT_E_UNTRUSTEDTESTROOT:
    case CERT_E_UNTRUSTEDCA:
    case CERT_E_CHAINING:
    case CERT_E_EXPIRED:
    case CERT_E_VALIDITYPERIODNESTING:
    case CERT_E_WRONG_USAGE:
    case CERT_E_PURPOSE:
    case CERT_E_REVOKED:
    case TRUST_E_EXPLICIT_DISTRUST:
    case TRUST_E_BASIC_CONSTRAINTS:
      return Kind::Untrusted;
    default: {
      // The errors of decoding ASN.1, which a damaged signature gives.
      const bool decoding =
          (static_cast<DWORD>(result) & 0xFFFFFF00u) == static_cast<DWORD>(CRYPT_E_ASN1_ERROR);
      return decoding ? Kind::Damaged : Kind::Other;
    }
  }
}

std::string MessageOf(LONG code) {
  wchar_t* text = nullptr;
  const DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring wide = n ? std::wstring(text, n) : std::wstring();
  if (text) ::LocalFree(text);
  while (!wide.empty() && wide.back() <= L' ') wide.pop_back();
  return Utf8FromWide(wide);
}

void CloseStore(HCERTSTORE store) { ::CertCloseStore(store, 0); }
void CloseMessage(HCRYPTMSG message) { ::CryptMsgClose(message); }
void FreeCertificate(PCCERT_CONTEXT cert) { ::CertFreeCertificateContext(cert); }

// The names Windows gives the parts of a name that OpenSSL, and so the Linux tool, names
// otherwise; the rest (C, L, O, OU, CN, SN, DC) are the same.
constexpr struct {
  const wchar_t* windows;
  const char* openssl;
} kPartNames[] = {
    {L"S", "ST"},
    {L"E", "emailAddress"},
    {L"STREET", "street"},
    {L"T", "title"},
    {L"G", "GN"},
    {L"I", "initials"},
    {L"SERIALNUMBER", "serialNumber"},
    {L"PostalCode", "postalCode"},
    {L"Description", "description"},
};

// "C=DE\r\nO=...\r\nCN=..." as "/C=DE/O=.../CN=...".
std::string SlashedName(const std::wstring& lines) {
  std::string name;
  std::size_t from = 0;
  while (from < lines.size()) {
    std::size_t to = lines.find(L"\r\n", from);
    if (to == std::wstring::npos) to = lines.size();
    const std::wstring part = lines.substr(from, to - from);
    from = to + 2;
    if (part.empty()) continue;
    const std::size_t equals = part.find(L'=');
    std::string key = Utf8FromWide(part.substr(0, equals));
    for (const auto& n : kPartNames)
      if (part.compare(0, equals, n.windows) == 0) key = n.openssl;
    name += "/" + key + (equals == std::wstring::npos ? "" : Utf8FromWide(part.substr(equals)));
  }
  return name;
}

// The subject of the certificate that signed the file's signature, whether or not it holds.
std::string SignerOf(const std::wstring& path) {
  HCERTSTORE rawStore = nullptr;
  HCRYPTMSG rawMessage = nullptr;
  if (!::CryptQueryObject(CERT_QUERY_OBJECT_FILE, path.c_str(), CERT_QUERY_CONTENT_FLAG_PKCS7_SIGNED_EMBED,
                          CERT_QUERY_FORMAT_FLAG_BINARY, 0, nullptr, nullptr, nullptr, &rawStore, &rawMessage,
                          nullptr))
    return "";
  const win32::UniqueHandle<HCERTSTORE, CloseStore> store(rawStore);
  const win32::UniqueHandle<HCRYPTMSG, CloseMessage> message(rawMessage);
  DWORD size = 0;
  if (!::CryptMsgGetParam(message.get(), CMSG_SIGNER_INFO_PARAM, 0, nullptr, &size) || size == 0) return "";
  std::vector<BYTE> buffer(size);
  if (!::CryptMsgGetParam(message.get(), CMSG_SIGNER_INFO_PARAM, 0, buffer.data(), &size)) return "";
  const auto* signer = reinterpret_cast<const CMSG_SIGNER_INFO*>(buffer.data());
  CERT_INFO wanted{};
  wanted.Issuer = signer->Issuer;
  wanted.SerialNumber = signer->SerialNumber;
  const win32::UniqueHandle<PCCERT_CONTEXT, FreeCertificate> cert(::CertFindCertificateInStore(
      store.get(), X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, 0, CERT_FIND_SUBJECT_CERT, &wanted, nullptr));
  if (!cert) return "";
  DWORD type = CERT_X500_NAME_STR | CERT_NAME_STR_CRLF_FLAG | CERT_NAME_STR_NO_QUOTING_FLAG;
  const DWORD length = ::CertGetNameStringW(cert.get(), CERT_NAME_RDN_TYPE, 0, &type, nullptr, 0);
  if (length <= 1) return "";
  std::wstring lines(length, L'\0');
  ::CertGetNameStringW(cert.get(), CERT_NAME_RDN_TYPE, 0, &type, lines.data(), length);
  lines.resize(length - 1);
  return SlashedName(lines);
}

}  // namespace

std::optional<SystemSignatureVerdict> VerifyProgramSignature(const std::filesystem::path& program) {
  const std::wstring& wide = program.native();
  WINTRUST_FILE_INFO file{};
  file.cbStruct = sizeof file;
  file.pcwszFilePath = wide.c_str();
  WINTRUST_DATA data{};
  data.cbStruct = sizeof data;
  data.dwUIChoice = WTD_UI_NONE;
  data.fdwRevocationChecks = WTD_REVOKE_NONE;
  data.dwUnionChoice = WTD_CHOICE_FILE;
  data.pFile = &file;
  data.dwStateAction = WTD_STATEACTION_IGNORE;
  data.dwProvFlags = WTD_REVOCATION_CHECK_NONE | WTD_CACHE_ONLY_URL_RETRIEVAL;
  GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
  // No window: the verdict is the program's to tell, never a dialog's.
  const LONG result = ::WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
  SystemSignatureVerdict verdict;
  verdict.kind = KindOf(result);
  verdict.code = static_cast<std::uint32_t>(result);
  verdict.message = MessageOf(result);
  if (verdict.kind != Kind::Unsigned) verdict.signer = SignerOf(wide);
  return verdict;
}

}  // namespace platform

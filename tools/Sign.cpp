// cdstart sign CDROOT --pfx FILE [--password-file FILE] [--timestamp URL]: signs the CD's
// start.exe with Authenticode through osslsigncode, after brand (which takes a signature off).
// The signed program is written beside the old one, read back (the same program, now with a
// signature that matches it) and only then renamed over it. Exit code 0 when signed, 1 when
// not, 2 for bad usage.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "tools/Brand.h"
#include "tools/Commands.h"
#include "tools/PeResources.h"
#include "tools/Signature.h"
#include "tools/WholeFile.h"
#include "tools/check/CdFolder.h"

#ifndef _WIN32
namespace {
namespace fs = std::filesystem;

int Fail(const std::string& why) {
  std::fprintf(stderr, "cdstart sign: %s; the CD was left as it was\n", why.c_str());
  return 1;
}

// osslsigncode's own words, the last lines that say something.
std::string Said(const std::string& output) {
  std::string said;
  std::size_t from = 0;
  while (from < output.size()) {
    const std::size_t end = output.find('\n', from);
    const std::string line = output.substr(from, end - from);
    if (!line.empty() && line != "Failed" && line.find("error:") == std::string::npos) {
      said += (said.empty() ? "" : "; ") + line;
    }
    from = end == std::string::npos ? output.size() : end + 1;
  }
  return said;
}

}  // namespace
#endif

int RunSign(int argc, char** argv) {
  std::string root, pfx, passwordFile, timestamp;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::string* value = arg == "--pfx"             ? &pfx
                         : arg == "--password-file" ? &passwordFile
                         : arg == "--timestamp"     ? &timestamp
                                                    : nullptr;
    if (value && i + 1 < argc) {
      *value = argv[++i];
    } else if (!arg.starts_with("-") && root.empty()) {
      root = argv[i];
    } else {
      root.clear();
      break;
    }
  }
  if (root.empty() || pfx.empty()) {
    std::fputs("usage: cdstart sign CDROOT --pfx FILE [--password-file FILE] [--timestamp URL]\n", stderr);
    return 2;
  }
#ifdef _WIN32
  // The way named keeps the password off every command line: Windows asks for it once, when the
  // certificate is imported.
  std::fputs("cdstart sign: the Windows build of the tool cannot sign. Import FILE.pfx into your "
             "certificate store (open it in Explorer) and sign start.exe with signtool of the Windows "
             "SDK (signtool sign /fd SHA256 /a start.exe), or run cdstart sign on Linux, which signs "
             "through osslsigncode\n",
             stderr);
  return 1;
#else
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    std::fprintf(stderr, "cdstart sign: %s is not a folder\n", root.c_str());
    return 2;
  }
  for (const std::string* f : {&pfx, &passwordFile}) {
    if (!f->empty() && !fs::is_regular_file(*f, ec)) return Fail(*f + " is no file");
  }
  const authoring::DiscEntry exe = authoring::CdFolder(root).Find("start.exe");
  if (exe.kind != authoring::DiscEntry::Kind::File) {
    return Fail("there is no start.exe at the root of " + root + ": sign signs the CD's menu program");
  }
  if (std::string e = authoring::WhyNotRewritable(exe.native, exe.onDisc); !e.empty()) return Fail(e);
  std::string before;
  if (!authoring::ReadWhole(exe.native, before)) return Fail("cannot read " + exe.native.string());
  const authoring::ProgramBrand brand = authoring::ReadWindowsBrand(before);
  if (!brand.error.empty()) return Fail(exe.onDisc + ": " + brand.error);

  // osslsigncode writes the signed program to a new file of a private folder; it comes onto the
  // CD as any rewritten program does, once it reads back as the same program signed.
  std::string folderTemplate = (fs::temp_directory_path(ec) / "cdstart-sign-XXXXXX").string();
  if (ec || !::mkdtemp(folderTemplate.data())) return Fail("cannot make a temporary folder for the signed program");
  const fs::path privateFolder = folderTemplate;
  const fs::path signedPath = privateFolder / "start.exe";
  struct Cleanup {
    fs::path folder;
    ~Cleanup() {
      std::error_code ignored;
      fs::remove_all(folder, ignored);
    }
  } cleanup{privateFolder};
  std::vector<std::string> args = {"osslsigncode", "sign", "-pkcs12", pfx, "-h", "sha256"};
  if (!passwordFile.empty()) {
    args.insert(args.end(), {"-readpass", passwordFile});
  } else {
    args.insert(args.end(), {"-pass", ""});
  }
  if (!brand.product.empty()) args.insert(args.end(), {"-n", brand.product});
  if (!timestamp.empty()) args.insert(args.end(), {"-ts", timestamp});
  args.insert(args.end(), {"-in", exe.native.string(), "-out", signedPath.string()});
  std::string output;
  const int rc = authoring::RunCaptured(args, output);
  if (rc < 0) return Fail("cannot run osslsigncode, which signs (Debian's package osslsigncode): " + output);
  if (rc != 0) {
    if (output.find("PKCS#12") != std::string::npos || output.find("PKCS12") != std::string::npos) {
      return Fail("cannot open " + pfx + (passwordFile.empty() ? " without a password" : " with that password") +
                     " (a wrong password, or no PKCS#12 file): " + Said(output));
    }
    return Fail("osslsigncode could not sign " + exe.onDisc + ": " + Said(output));
  }

  // The same program with a signature: its bytes without it are the old ones without theirs,
  // padded to the signature's 8-byte boundary.
  std::string after;
  authoring::ReadWhole(signedPath, after);
  const std::string was = authoring::SignedBytes(before);
  const std::string is = authoring::SignedBytes(after);
  const bool same = !was.empty() && is.size() >= was.size() && is.size() - was.size() < 8 &&
                    is.compare(0, was.size(), was) == 0 && is.find_first_not_of('\0', was.size()) == std::string::npos;
  if (authoring::SignatureSize(after) == 0 || !same) {
    return Fail("the signed program reads back as another program");
  }
  const authoring::SignatureCheck check = authoring::VerifySignature(signedPath);
  if (check.state == authoring::SignatureCheck::State::Broken) {
    return Fail("the signed program's signature does not verify: " + check.detail);
  }
  std::string error;
  std::optional<authoring::TempFile> written = authoring::WrittenBeside(exe.native, after, error);
  if (!written || !written->Commit(error)) return Fail(error);
  const std::string stamp = timestamp.empty()
                                ? ", without a timestamp (the signature ends with the certificate)"
                                : ", timestamped by " + timestamp;
  const std::string trust = check.state == authoring::SignatureCheck::State::Untrusted
                                ? "; its certificate leads to no authority trusted here (" + check.detail +
                                      "): Windows names the publisher only for a certificate it trusts"
                                : "";
  std::printf("%s: signed by %s%s%s\n", exe.onDisc.c_str(), check.signer.c_str(), stamp.c_str(), trust.c_str());
  return 0;
#endif
}

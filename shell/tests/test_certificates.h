// Throwaway certificates made at run time for TLS tests: a certificate
// authority of the test's own and server certificates it issues. Nothing is
// kept on disk beyond what the test writes itself.
#pragma once

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace quillmere::test {

// A certificate and its private key, both PEM.
struct IssuedCert {
  std::string cert_pem;
  std::string key_pem;
};

namespace certs_detail {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;
using BioPtr = std::unique_ptr<BIO, decltype(&BIO_free)>;

inline void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

inline KeyPtr new_key() {
  KeyPtr key(EVP_EC_gen("P-256"), EVP_PKEY_free);
  check(key != nullptr, "key generation");
  return key;
}

// A certificate for `key` named `common_name`, signed by the issuer (or by
// itself when there is none), valid from an hour ago for a day.
inline CertPtr make_cert(const std::string& common_name, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuer_key,
                         const std::vector<std::pair<int, std::string>>& extensions) {
  static std::atomic<long> next_serial{1};
  CertPtr cert(X509_new(), X509_free);
  check(cert != nullptr, "allocation");
  X509* c = cert.get();
  check(X509_set_version(c, X509_VERSION_3) == 1, "version");
  check(ASN1_INTEGER_set(X509_get_serialNumber(c), next_serial++) == 1, "serial");
  check(X509_gmtime_adj(X509_getm_notBefore(c), -3600) != nullptr, "not before");
  check(X509_gmtime_adj(X509_getm_notAfter(c), 24 * 3600) != nullptr, "not after");
  X509_NAME* name = X509_get_subject_name(c);
  check(X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(common_name.c_str()), -1, -1, 0) == 1,
        "subject");
  check(X509_set_issuer_name(c, issuer ? X509_get_subject_name(issuer) : name) == 1, "issuer");
  check(X509_set_pubkey(c, key) == 1, "public key");

  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer ? issuer : c, c, nullptr, nullptr, 0);
  for (const auto& [nid, value] : extensions) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    check(ext != nullptr, "extension");
    const int added = X509_add_ext(c, ext, -1);
    X509_EXTENSION_free(ext);
    check(added == 1, "extension");
  }
  check(X509_sign(c, issuer_key ? issuer_key : key, EVP_sha256()) > 0, "signature");
  return cert;
}

template <class Write>
std::string to_pem(Write write) {
  BioPtr bio(BIO_new(BIO_s_mem()), BIO_free);
  check(bio != nullptr && write(bio.get()) == 1, "PEM");
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio.get(), &data);
  return std::string(data, static_cast<std::size_t>(size));
}

inline std::string cert_pem(X509* cert) {
  return to_pem([cert](BIO* bio) { return PEM_write_bio_X509(bio, cert); });
}

inline std::string key_pem(EVP_PKEY* key) {
  return to_pem(
      [key](BIO* bio) { return PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr); });
}

}  // namespace certs_detail

// A self-signed certificate authority that issues server certificates.
class TestAuthority {
 public:
  explicit TestAuthority(const std::string& name)
      : key_(certs_detail::new_key()),
        cert_(certs_detail::make_cert(name, key_.get(), nullptr, nullptr,
                                      {{NID_basic_constraints, "critical,CA:TRUE"},
                                       {NID_key_usage, "critical,keyCertSign,cRLSign"},
                                       {NID_subject_key_identifier, "hash"}})),
        cert_pem_(certs_detail::cert_pem(cert_.get())) {}

  const std::string& cert_pem() const { return cert_pem_; }

  // A server certificate for the names in `subject_alt_names`, written as
  // OpenSSL does ("DNS:localhost,IP:127.0.0.1").
  IssuedCert issue(const std::string& subject_alt_names) const {
    certs_detail::KeyPtr key = certs_detail::new_key();
    certs_detail::CertPtr cert = certs_detail::make_cert("test server", key.get(), cert_.get(), key_.get(),
                                                         {{NID_basic_constraints, "CA:FALSE"},
                                                          {NID_key_usage, "critical,digitalSignature"},
                                                          {NID_ext_key_usage, "serverAuth"},
                                                          {NID_subject_alt_name, subject_alt_names},
                                                          {NID_authority_key_identifier, "keyid:always"}});
    return IssuedCert{certs_detail::cert_pem(cert.get()), certs_detail::key_pem(key.get())};
  }

 private:
  certs_detail::KeyPtr key_;
  certs_detail::CertPtr cert_;
  std::string cert_pem_;
};

}  // namespace quillmere::test

#pragma once
// Inside the workbook layer: workbooks encrypted with Excel's built-in password "VelvetSweatshop".
// Excel writes one that way when the user protects its structure or marks it read-only without a
// password of his own, and opens it again without asking: the readers do the same. A workbook
// encrypted with any other password, or by a method not read here, ends with ErrorLibro naming
// the cause. Ciphers and hashes are OpenSSL's.
#include "workbook/libro.h"

#include <QByteArray>
#include <cstdint>
#include <memory>

namespace workbook
{

// The key stream of an .xls whose records are encrypted (the FILEPASS record): RC4 of Excel 97, or
// RC4 through CryptoAPI of Excel 2002 and later, keyed anew every 1024 bytes of the workbook
// stream, counted from its start.
class CifradoXls
{
public:
    // `d`: the body of the FILEPASS record; `biff8` whether the workbook is Excel 97 or later (Excel
    // 5.0/95 knew only XOR obfuscation, not read here). Throws ErrorLibro when the built-in password
    // does not open the workbook or the method is unknown.
    CifradoXls(const char* d, std::uint32_t largo, bool biff8);
    ~CifradoXls();
    CifradoXls(const CifradoXls&) = delete;
    CifradoXls& operator=(const CifradoXls&) = delete;

    // Decrypts in place the `n` bytes at `p`, which sit at offset `desde` of the workbook stream.
    void aplico(char* p, std::uint64_t desde, std::uint64_t n);

private:
    struct Estado;
    std::unique_ptr<Estado> e_;
};

// The zip package of an .xlsx encrypted by ECMA-376 (standard or agile encryption): `info` is the
// compound document's EncryptionInfo stream, `paquete` its EncryptedPackage stream (decrypted in
// place). Throws ErrorLibro when the built-in password does not open it, the method is unknown or
// the encrypted data is damaged.
QByteArray descifro_paquete(const QByteArray& info, QByteArray paquete);

// A workbook protected with a password of the user's.
[[noreturn]] void protegido_con_contrasena();

} // namespace workbook

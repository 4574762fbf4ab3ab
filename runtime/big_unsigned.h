// A small arbitrary-size unsigned integer, just enough for the exact conversions between decimal
// and binary in both directions (the parse and the formatting).
//
// Little-endian 32-bit limbs, always without leading zero limbs, so zero has no limbs and the
// bit length is read off the top limb. The operations are the ones an exact conversion needs:
// build from decimal digits, scale by powers of five and two, compare, subtract, divide and read
// bits. Everything is schoolbook; the parse caps the digits it feeds in, so the numbers stay
// below a few tens of thousands of bits.
#pragma once

#include <algorithm>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace runtime
{

class BigUnsigned
{
public:
    BigUnsigned() = default;
    explicit BigUnsigned(std::uint64_t value)
    {
        for (; value != 0; value >>= kLimbBits)
            m_limbs.push_back(static_cast<std::uint32_t>(value));
    }

    // The value of a run of '0'..'9' characters.
    static BigUnsigned fromDecimalDigits(std::string_view digits)
    {
        BigUnsigned result;
        result.m_limbs.reserve(digits.size() / kDecimalDigitsPerChunk + 1);
        while (!digits.empty()) {
            const std::size_t count = std::min(digits.size(), kDecimalDigitsPerChunk);
            std::uint32_t chunk = 0;
            std::uint32_t scale = 1;
            for (std::size_t i = 0; i < count; ++i) {
                chunk = chunk * kDecimalBase + static_cast<std::uint32_t>(digits[i] - '0');
                scale *= kDecimalBase;
            }
            result.multiplyAdd(scale, chunk);
            digits.remove_prefix(count);
        }
        return result;
    }

    bool isZero() const { return m_limbs.empty(); }

    std::size_t bitLength() const
    {
        if (m_limbs.empty())
            return 0;
        return (m_limbs.size() - 1) * kLimbBits +
               static_cast<std::size_t>(std::bit_width(m_limbs.back()));
    }

    bool bit(std::size_t index) const
    {
        const std::size_t limb = index / kLimbBits;
        if (limb >= m_limbs.size())
            return false;
        return ((m_limbs[limb] >> (index % kLimbBits)) & 1U) != 0;
    }

    void setBit(std::size_t index)
    {
        const std::size_t limb = index / kLimbBits;
        if (limb >= m_limbs.size())
            m_limbs.resize(limb + 1, 0);
        m_limbs[limb] |= std::uint32_t{1} << (index % kLimbBits);
    }

    // Whether any bit below `index` is set.
    bool anyBitBelow(std::size_t index) const
    {
        const std::size_t fullLimbs = std::min(index / kLimbBits, m_limbs.size());
        for (std::size_t i = 0; i < fullLimbs; ++i) {
            if (m_limbs[i] != 0)
                return true;
        }
        if (fullLimbs == m_limbs.size())
            return false;
        const unsigned partialBits = static_cast<unsigned>(index % kLimbBits);
        const std::uint32_t mask = (std::uint32_t{1} << partialBits) - 1;
        return (m_limbs[fullLimbs] & mask) != 0;
    }

    // The 64 bits starting at `position` (bits past the top read as zero).
    std::uint64_t bitsFrom(std::size_t position) const
    {
        const std::size_t first = position / kLimbBits;
        const unsigned offset = static_cast<unsigned>(position % kLimbBits);
        const std::uint64_t low = limbAt(first) | (limbAt(first + 1) << kLimbBits);
        if (offset == 0)
            return low;
        return (low >> offset) | (limbAt(first + 2) << (kWordBits - offset));
    }

    // *this = *this * factor + addend.
    void multiplyAdd(std::uint32_t factor, std::uint32_t addend)
    {
        std::uint64_t carry = addend;
        for (std::uint32_t &limb : m_limbs) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> kLimbBits;
        }
        if (carry != 0)
            m_limbs.push_back(static_cast<std::uint32_t>(carry));
        trim();
    }

    void multiplyByPowerOfFive(std::uint64_t exponent)
    {
        // 5^13 is the largest power of five that fits a limb.
        constexpr std::uint64_t kStep = 13;
        constexpr std::uint32_t kFiveToTheStep = 1'220'703'125;
        constexpr std::uint32_t kFive = 5;
        for (; exponent >= kStep; exponent -= kStep)
            multiplyAdd(kFiveToTheStep, 0);
        std::uint32_t rest = 1;
        for (; exponent > 0; --exponent)
            rest *= kFive;
        multiplyAdd(rest, 0);
    }

    void shiftLeft(std::size_t bits)
    {
        if (m_limbs.empty() || bits == 0)
            return;
        const std::size_t limbShift = bits / kLimbBits;
        const unsigned bitShift = static_cast<unsigned>(bits % kLimbBits);
        if (bitShift != 0) {
            std::uint32_t carry = 0;
            for (std::uint32_t &limb : m_limbs) {
                const std::uint32_t next = limb >> (kLimbBits - bitShift);
                limb = (limb << bitShift) | carry;
                carry = next;
            }
            if (carry != 0)
                m_limbs.push_back(carry);
        }
        m_limbs.insert(m_limbs.begin(), limbShift, 0);
    }

    void shiftRight(std::size_t bits)
    {
        const std::size_t limbShift = bits / kLimbBits;
        if (limbShift >= m_limbs.size()) {
            m_limbs.clear();
            return;
        }
        m_limbs.erase(m_limbs.begin(), m_limbs.begin() + static_cast<std::ptrdiff_t>(limbShift));
        const unsigned bitShift = static_cast<unsigned>(bits % kLimbBits);
        if (bitShift != 0) {
            for (std::size_t i = 0; i + 1 < m_limbs.size(); ++i)
                m_limbs[i] = (m_limbs[i] >> bitShift) | (m_limbs[i + 1] << (kLimbBits - bitShift));
            m_limbs.back() >>= bitShift;
        }
        trim();
    }

    // Requires *this >= other.
    BigUnsigned &operator-=(const BigUnsigned &other)
    {
        std::uint32_t borrow = 0;
        for (std::size_t i = 0; i < m_limbs.size(); ++i) {
            const std::uint64_t subtrahend = other.limbAt(i) + borrow;
            const std::uint64_t limb = m_limbs[i];
            borrow = limb < subtrahend ? 1U : 0U;
            m_limbs[i] = static_cast<std::uint32_t>(limb - subtrahend);
        }
        trim();
        return *this;
    }

    // Leaves the remainder in *this and returns the quotient; the divisor must not be zero.
    // Knuth's algorithm D: each quotient limb is estimated from the top limbs, corrected at most
    // twice, and its multiple subtracted in one pass.
    BigUnsigned divideBy(const BigUnsigned &divisor)
    {
        BigUnsigned quotient;
        if (*this < divisor)
            return quotient;
        if (divisor.m_limbs.size() == 1)
            return divideByLimb(divisor.m_limbs[0]);

        // Scale both so the divisor's top limb has its top bit set, which keeps the estimates
        // within two of the true limb.
        const auto normalisation = static_cast<unsigned>(std::countl_zero(divisor.m_limbs.back()));
        BigUnsigned scaled = divisor;
        scaled.shiftLeft(normalisation);
        shiftLeft(normalisation);
        m_limbs.push_back(0);
        const std::vector<std::uint32_t> &v = scaled.m_limbs;
        std::vector<std::uint32_t> &u = m_limbs;
        const std::size_t n = v.size();
        const std::size_t m = u.size() - 1 - n;
        quotient.m_limbs.assign(m + 1, 0);
        const std::uint64_t top = v[n - 1];
        const std::uint64_t next = v[n - 2];
        for (std::size_t j = m + 1; j-- > 0;) {
            const std::uint64_t leading = (std::uint64_t{u[j + n]} << kLimbBits) | u[j + n - 1];
            std::uint64_t estimate = leading / top;
            std::uint64_t rest = leading % top;
            while (estimate > kLimbMask || estimate * next > ((rest << kLimbBits) | u[j + n - 2])) {
                --estimate;
                rest += top;
                if (rest > kLimbMask)
                    break;
            }
            std::uint64_t carry = 0;
            std::uint32_t borrow = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const std::uint64_t product = estimate * v[i] + carry;
                carry = product >> kLimbBits;
                const std::uint64_t subtrahend = (product & kLimbMask) + borrow;
                borrow = u[i + j] < subtrahend ? 1U : 0U;
                u[i + j] = static_cast<std::uint32_t>(u[i + j] - subtrahend);
            }
            const std::uint64_t subtrahend = carry + borrow;
            const bool overshot = u[j + n] < subtrahend;
            u[j + n] = static_cast<std::uint32_t>(u[j + n] - subtrahend);
            if (overshot) {
                // The estimate was one too large: add the divisor back once.
                --estimate;
                std::uint64_t sum = 0;
                for (std::size_t i = 0; i < n; ++i) {
                    sum = (sum >> kLimbBits) + u[i + j] + v[i];
                    u[i + j] = static_cast<std::uint32_t>(sum);
                }
                u[j + n] = static_cast<std::uint32_t>(u[j + n] + (sum >> kLimbBits));
            }
            quotient.m_limbs[j] = static_cast<std::uint32_t>(estimate);
        }
        trim();
        shiftRight(normalisation);
        quotient.trim();
        return quotient;
    }

    friend std::strong_ordering operator<=>(const BigUnsigned &a, const BigUnsigned &b)
    {
        if (a.m_limbs.size() != b.m_limbs.size())
            return a.m_limbs.size() <=> b.m_limbs.size();
        for (std::size_t i = a.m_limbs.size(); i-- > 0;) {
            if (a.m_limbs[i] != b.m_limbs[i])
                return a.m_limbs[i] <=> b.m_limbs[i];
        }
        return std::strong_ordering::equal;
    }
    friend bool operator==(const BigUnsigned &a, const BigUnsigned &b) = default;

private:
    static constexpr unsigned kLimbBits = 32;
    static constexpr unsigned kWordBits = 64;
    static constexpr std::uint64_t kLimbMask = 0xFFFF'FFFF;
    static constexpr std::uint32_t kDecimalBase = 10;
    // 10^9 is the largest power of ten that fits a limb.
    static constexpr std::size_t kDecimalDigitsPerChunk = 9;

    BigUnsigned divideByLimb(std::uint32_t divisor)
    {
        BigUnsigned quotient;
        quotient.m_limbs.assign(m_limbs.size(), 0);
        std::uint64_t remainder = 0;
        for (std::size_t i = m_limbs.size(); i-- > 0;) {
            const std::uint64_t current = (remainder << kLimbBits) | m_limbs[i];
            quotient.m_limbs[i] = static_cast<std::uint32_t>(current / divisor);
            remainder = current % divisor;
        }
        m_limbs.assign(1, static_cast<std::uint32_t>(remainder));
        trim();
        quotient.trim();
        return quotient;
    }

    std::uint64_t limbAt(std::size_t index) const
    {
        return index < m_limbs.size() ? m_limbs[index] : 0;
    }

    void trim()
    {
        while (!m_limbs.empty() && m_limbs.back() == 0)
            m_limbs.pop_back();
    }

    std::vector<std::uint32_t> m_limbs;
};

} // namespace runtime

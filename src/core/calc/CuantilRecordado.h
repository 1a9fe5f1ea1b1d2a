// A quantile kept for the run per (comparisons, degrees of freedom, probability): the same
// arguments give the same bits, and a run over many studies asks few different ones.
#pragma once

#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

class CuantilRecordado {
public:
    // The value kept for these arguments, else calcula()'s, kept; what it throws is not.
    template <class Calcula> double valor(int k, int df, double p, Calcula calcula)
    {
        if (std::isnan(p))
            return calcula();
        const auto clave = std::tuple(k, df, p);
        {
            const std::lock_guard cerrojo(mutex_);
            if (const auto i = valores_.find(clave); i != valores_.end())
                return i->second;
        }
        const double d = calcula();
        const std::lock_guard cerrojo(mutex_);
        if (valores_.size() < Maximo)
            valores_.emplace(clave, d);
        return d;
    }

private:
    static constexpr std::size_t Maximo = 1 << 16;
    std::mutex mutex_;
    std::map<std::tuple<int, int, double>, double> valores_;
};

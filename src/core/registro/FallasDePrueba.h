// Test seam: while an instance lives, one control of the record is off, as a faulty build
// would have it, so a test shows that the validation's case of that control finds it. The
// program never creates one.
#pragma once

enum class FallaDePrueba {
    SinOrdenDeFirmas,      // "Revisado por" and "Aprobado por" taken without the signature before
    SinBloqueo,            // the third wrong password in a row does not lock the account
    SinRoles,              // a signature taken from an account without its role
    SinPersonasDistintas,  // one person signs a state twice
    SinAncla,              // the witness refuses no record
    SinDireccionBloqueada, // the laboratory's locked address is not imposed
    SinRevision,           // "Revisado por" and "Aprobado por" taken before the history's review
    SinPolitica,           // a new password taken whatever the policy says
};

class FallaPlantadaDePrueba {
public:
    explicit FallaPlantadaDePrueba(FallaDePrueba falla);
    ~FallaPlantadaDePrueba();
    FallaPlantadaDePrueba(const FallaPlantadaDePrueba &) = delete;
    FallaPlantadaDePrueba &operator=(const FallaPlantadaDePrueba &) = delete;

private:
    FallaDePrueba falla_;
};

// Whether that control is off now.
bool FallaPlantada(FallaDePrueba falla);

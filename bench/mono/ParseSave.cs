// Times Mono's BinaryFormatter reading a player save, for the comparison
// scripts/bench-mono prints beside our own parse. The record types mirror
// the game's: same names, no namespace, members in the same order.
using System;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable] public struct PowerButton { public int id; public string skillName; public bool isEnable; }
[Serializable] public struct Skin { public string skinName; public bool isEnable; public int textureIndex; }
[Serializable] public class PlayerData { public PowerButton[] skillsList; public Skin[] skinList; public Skin currentSkin; }
[Serializable] public class LevelData { public string nameScene; public bool isGameMute; }

// The save names the game's library; bind its classes to the ones above.
sealed class HereBinder : SerializationBinder {
    public override Type BindToType(string assemblyName, string typeName) {
        return Type.GetType(typeName);
    }
}

static class ParseSave {
    static int Main(string[] args) {
        byte[] bytes = File.ReadAllBytes(args[0]);
        var formatter = new BinaryFormatter { Binder = new HereBinder() };
        object last = null;
        for (int i = 0; i < 20000; ++i) last = formatter.Deserialize(new MemoryStream(bytes));
        if (!(last is PlayerData)) {
            Console.Error.WriteLine("not a PlayerData: " + last);
            return 1;
        }
        const int runs = 5, count = 50000;
        double best = double.MaxValue;
        for (int r = 0; r < runs; ++r) {
            var clock = Stopwatch.StartNew();
            for (int i = 0; i < count; ++i) last = formatter.Deserialize(new MemoryStream(bytes));
            best = Math.Min(best, clock.Elapsed.TotalMilliseconds * 1e6 / count);
        }
        Console.WriteLine("mono BinaryFormatter parse of " + bytes.Length + " bytes: " +
                          best.ToString("F0") + " ns (best of " + runs + " runs of " + count + ")");
        return 0;
    }
}

// An independent reader and writer of the game's save file: Mono's binary formatter
// over the record classes of Records.cs. The game's tests compile it into an assembly
// named Assembly-CSharp (the library name the game writes) and run it:
//   write fresh|midgame|edge FILE   writes a reference save file
//   dump FILE                       reads a save file and prints every field
//   sample FILE                     writes the codec's reference stream (Sample.cs)
// The dump prints one "path = value" line per field in stream order: floats as their
// bits, dates as ticks and kind, text with non-ASCII as \u{hex} code points. A null text
// prints as empty, as the game holds no null text.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public static class Peer {
    public static int Main(string[] args) {
        try {
            if (args.Length == 3 && args[0] == "write") {
                Save(args[2], Scenario(args[1]));
            } else if (args.Length == 2 && args[0] == "dump") {
                object root;
                using (var fs = File.OpenRead(args[1])) root = new BinaryFormatter().Deserialize(fs);
                var w = new StringWriter(CultureInfo.InvariantCulture);
                w.NewLine = "\n";
                Dump(w, root.GetType().Name, root, root.GetType());
                Console.Out.Write(w.ToString());
            } else if (args.Length == 2 && args[0] == "sample") {
                Save(args[1], Sample.Make());
            } else {
                Console.Error.WriteLine("usage: write fresh|midgame|edge FILE | dump FILE | sample FILE");
                return 2;
            }
            return 0;
        } catch (Exception e) {
            Console.Error.WriteLine(e.ToString());
            return 1;
        }
    }

    static void Save(string path, object root) {
        using (var fs = File.Create(path)) new BinaryFormatter().Serialize(fs, root);
    }

    static GameData Scenario(string name) {
        switch (name) {
        case "fresh": return new GameData();
        case "midgame": return MidGame();
        case "edge": return Edge();
        }
        throw new ArgumentException("unknown scenario " + name);
    }

    static readonly string[] UpgradeNames = { "max_speed", "accel", "handling", "nitro" };

    static CarModelSaveData Car(int id, bool owned, int colors, int wheels, int plates, int kits, int rims) {
        var c = new CarModelSaveData { id = id, isOwner = owned, currentColorIndex = 1, currentWheelIndex = 1,
                                       currentPlateIndex = 1, currentBodykitIndex = kits > 0 ? 1 : 0,
                                       currentRimIndex = rims > 0 ? 2 : 1 };
        for (int i = 0; i < UpgradeNames.Length; i++)
            c.upgrade.Add(new UpgradeSaveItem { name = UpgradeNames[i], id = i, level = (id + i) % 4, maxLevel = 3,
                                                valueBase = 100f + id * 12.5f + i });
        for (int i = 1; i <= colors; i++) c.color.Add(new ColorSaveData { id = i, isOwner = i <= 2 });
        for (int i = 1; i <= wheels; i++) c.wheel.Add(new WheelSaveData { id = i, isOwner = i == 1 });
        for (int i = 1; i <= plates; i++) c.plate.Add(new PlateSaveData { id = i, isOwner = i % 2 == 1 });
        for (int i = 1; i <= kits; i++) c.bodyKit.Add(new BodyKitSaveData { id = i, isOwner = false });
        for (int i = 1; i <= rims; i++) c.rim.Add(new RimSaveData { id = i, isOwner = i < 3 });
        return c;
    }

    static GameData MidGame() {
        var g = new GameData {
            goldCollected = 12500, diamondCollected = 40, currentLevel = 17, nitroCollected = 3,
            plateNumberString = "TL-2024", controlVihecle = ControlVihecle.TiltSteering, CurrentCarIndex = 2,
            chooseLang = true, chooseAge = true, dayLogin = 5,
            lastLogin = new DateTime(2024, 3, 9, 18, 30, 0, DateTimeKind.Utc), freeSpin = 0,
            currentLevelChallenge = 4, playerLevel = 6, currentExp = 37.5f, currentLevelEvent = 3,
            eventClaimSaveData = 5, tutorialSaveData = 0x1FF,
            lastLoseEvent = new DateTime(2024, 3, 9, 20, 0, 0, DateTimeKind.Local), eventPlayerName = "Racer 7",
            currentLevelDual = 2, currentEventCount = 12, aiRandomSpeedSaveData = 0x15, aiRandomSpeedSaveDataEvent = 3,
        };
        var r = g.levelResultDatas;
        r.totalMissionPlay = 16;
        r.missionResult.loseCrash = 2;
        r.missionResult.loseTimeout = 1;
        r.endlessResult.maxDistance = 4200;
        r.endlessResult.timePlay = 95;
        r.eventResult._winPoint = 0.4f;
        r.eventResult._winStreak = 2;
        r.eventResult.totalWin = 5;
        r.eventResult.totalLose = 1;
        r.dualResult._losePoint = -2.5f;
        r.dualResult._loseStreak = 1;
        r.dualResult.totalLose = 3;
        g.carDatas.Add(Car(1, true, 5, 3, 2, 0, 6));
        g.carDatas.Add(Car(2, true, 8, 4, 1, 2, 0));
        g.carDatas.Add(Car(3, false, 0, 0, 0, 0, 0));
        g.carDatas[2].isRented = true;
        g.carDatas[2].rentCount = 2;
        g.carDatas[2].adsCount = 7;
        return g;
    }

    // A local time in the repeated hour when clocks go back: .NET marks it with the
    // fourth kind value. Made directly so no time zone database is needed.
    static DateTime AmbiguousLocal(long ticks) {
        var ctor = typeof(DateTime).GetConstructor(BindingFlags.NonPublic | BindingFlags.Instance, null,
                                                   new[] { typeof(long), typeof(DateTimeKind), typeof(bool) }, null);
        if (ctor == null) throw new InvalidOperationException("no ambiguous-local DateTime constructor");
        return (DateTime)ctor.Invoke(new object[] { ticks, DateTimeKind.Local, true });
    }

    static GameData Edge() {
        var g = new GameData {
            canShowRate = false, goldCollected = int.MaxValue, diamondCollected = int.MinValue, currentLevel = 0,
            nitroCollected = -1, plateNumberString = "Ünïcødé \U0001F697 ß", controlVihecle = (ControlVihecle)2,
            CurrentCarIndex = int.MinValue, dayLogin = 0,
            lastLogin = DateTime.SpecifyKind(DateTime.MaxValue, DateTimeKind.Utc),
            currentExp = float.NaN, eventClaimSaveData = -1, tutorialSaveData = int.MinValue,
            lastLoseEvent = AmbiguousLocal(new DateTime(2023, 10, 29, 2, 30, 0).Ticks),
            eventPlayerName = null, firstOpen = false,
        };
        var r = g.levelResultDatas;
        r.totalMissionPlay = int.MaxValue;
        r.endlessResult = null;
        r.eventResult._winPoint = float.PositiveInfinity;
        r.eventResult._losePoint = float.NegativeInfinity;
        r.eventResult._winStreak = int.MaxValue;
        r.dualResult = r.eventResult;  // one object behind two members
        g.carDatas = new List<CarModelSaveData>(10);  // spare capacity: eight null slots
        var a = Car(7, true, 3, 1, 1, 1, 1);
        var b = Car(8, false, 0, 2, 0, 0, 0);
        b.color = a.color;  // one list behind two cars
        a.upgrade[0].name = new string(new[] { 'm', 'a', 'x' });  // not interned
        a.upgrade[1].name = "";
        a.upgrade[2].name = null;
        a.upgrade[0].valueBase = -0.0f;
        a.upgrade[1].valueBase = float.Epsilon;
        a.upgrade[2].valueBase = float.MaxValue;
        a.upgrade[3].valueBase = float.NaN;
        b.upgrade.Capacity = 32;
        g.carDatas.Add(a);
        g.carDatas.Add(b);
        return g;
    }

    static void Dump(TextWriter w, string path, object v, Type declared) {
        if (v == null) {
            w.WriteLine(path + (declared == typeof(string) ? " = \"\"" : " = null"));
            return;
        }
        Type t = v.GetType();
        if (t == typeof(string)) w.WriteLine(path + " = " + Quote((string)v));
        else if (t == typeof(bool)) w.WriteLine(path + " = " + ((bool)v ? "true" : "false"));
        else if (t == typeof(float))
            w.WriteLine(path + " = f:" + BitConverter.ToUInt32(BitConverter.GetBytes((float)v), 0).ToString("x8"));
        else if (t == typeof(DateTime)) {
            var d = (DateTime)v;
            w.WriteLine(path + " = " + d.Ticks.ToString(CultureInfo.InvariantCulture) + ":" + d.Kind);
        } else if (t.IsEnum) w.WriteLine(path + " = " + Convert.ToInt64(v).ToString(CultureInfo.InvariantCulture));
        else if (t.IsPrimitive) w.WriteLine(path + " = " + Convert.ToString(v, CultureInfo.InvariantCulture));
        else if (t.IsGenericType && t.GetGenericTypeDefinition() == typeof(List<>)) {
            var list = (IList)v;
            Type element = t.GetGenericArguments()[0];
            w.WriteLine(path + ".count = " + list.Count);
            for (int i = 0; i < list.Count; i++) Dump(w, path + "[" + i + "]", list[i], element);
        } else {
            foreach (MemberInfo m in FormatterServices.GetSerializableMembers(t)) {
                var f = (FieldInfo)m;
                Dump(w, path + "." + f.Name, f.GetValue(v), f.FieldType);
            }
        }
    }

    static string Quote(string s) {
        var b = new StringBuilder("\"");
        for (int i = 0; i < s.Length; i++) {
            int cp = char.IsSurrogatePair(s, i) ? char.ConvertToUtf32(s, i++) : s[i];
            if (cp >= 0x20 && cp < 0x7F && cp != '"' && cp != '\\') b.Append((char)cp);
            else b.Append("\\u{").Append(cp.ToString("X")).Append('}');
        }
        return b.Append('"').ToString();
    }
}

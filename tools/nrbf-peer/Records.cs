// The game's save records as a .NET program declares them: same class names, same
// fields in the same order, so the binary formatter writes and reads the same stream
// as the game does.
using System;
using System.Collections.Generic;

[Serializable]
public enum ControlVihecle { Left = 0, Right = 1, TiltSteering = 2 }

[Serializable]
public class Itembase {
    public int id;
    public bool isOwner;
}

[Serializable] public class ColorSaveData : Itembase {}
[Serializable] public class WheelSaveData : Itembase {}
[Serializable] public class PlateSaveData : Itembase {}
[Serializable] public class BodyKitSaveData : Itembase {}
[Serializable] public class RimSaveData : Itembase {}

[Serializable]
public class UpgradeSaveItem {
    public string name;
    public int id;
    public int level;
    public int maxLevel;
    public float valueBase;
}

[Serializable]
public class CarModelSaveData : Itembase {
    public bool isRented;
    public int rentCount;
    public int adsCount;
    public int currentColorIndex;
    public int currentWheelIndex;
    public int currentPlateIndex;
    public int currentBodykitIndex;
    public int currentRimIndex;
    public List<UpgradeSaveItem> upgrade = new List<UpgradeSaveItem>();
    public List<ColorSaveData> color = new List<ColorSaveData>();
    public List<WheelSaveData> wheel = new List<WheelSaveData>();
    public List<PlateSaveData> plate = new List<PlateSaveData>();
    public List<BodyKitSaveData> bodyKit = new List<BodyKitSaveData>();
    public List<RimSaveData> rim = new List<RimSaveData>();
}

[Serializable]
public class LevelResult {
    public int loseCrash;
    public int loseTimeout;
}

[Serializable]
public class LevelEndlessResult {
    public int maxDistance;
    public int timePlay;
}

[Serializable]
public class UserPlayResult {
    public float _winPoint = 0.1f;
    public float _losePoint = -1f;
    public int _winStreak;
    public int _loseStreak;
    public int totalWin;
    public int totalLose;
}

[Serializable]
public class LevelResultDatas {
    public int totalMissionPlay;
    public LevelResult missionResult = new LevelResult();
    public LevelEndlessResult endlessResult = new LevelEndlessResult();
    public UserPlayResult eventResult = new UserPlayResult();
    public UserPlayResult dualResult = new UserPlayResult();
}

[Serializable]
public class GameData {
    public bool canShowRate = true;
    public int goldCollected;
    public int diamondCollected;
    public int currentLevel = 1;
    public int nitroCollected = 1;
    public string plateNumberString = "";
    public ControlVihecle controlVihecle = ControlVihecle.Right;
    public int CurrentCarIndex = 1;
    public List<CarModelSaveData> carDatas = new List<CarModelSaveData>();
    public bool chooseLang;
    public bool chooseAge;
    public int dayLogin = 1;
    public DateTime lastLogin = DateTime.UtcNow;
    public int freeSpin = 1;
    public int currentLevelChallenge = 1;
    public int playerLevel = 1;
    public float currentExp;
    public int currentLevelEvent = 1;
    public int eventClaimSaveData;
    public int tutorialSaveData;
    public DateTime lastLoseEvent = DateTime.MinValue;
    public string eventPlayerName = "";
    public LevelResultDatas levelResultDatas = new LevelResultDatas();
    public int currentLevelDual = 1;
    public int currentEventCount;
    public bool firstOpen = true;
    public int aiRandomSpeedSaveData;
    public int aiRandomSpeedSaveDataEvent;
}
